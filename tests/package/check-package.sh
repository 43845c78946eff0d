#!/usr/bin/env bash
# Checks the desktop entry and the AppStream metadata, builds the Debian
# package from the build in $1, has lintian check it (no errors and no
# warnings), unpacks it, checks what it holds and recommends, and runs the
# unpacked program's --version.
set -euo pipefail
build=$1
source=$2
id=invalid.kelvane.KelvaneBitmap
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

desktop-file-validate "$source/packaging/$id.desktop"
appstreamcli validate --no-net "$source/packaging/$id.metainfo.xml"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >/dev/null
package=$(ls "$work"/out/kelvane-bitmap_*.deb)
# Lintian tells what is wrong in its own words; informational tags pass.
lintian --fail-on error,warning --no-tag-display-limit "$package" ||
    { echo "lintian finds errors or warnings in the package" >&2; exit 1; }
dpkg-deb -x "$package" "$work/root"
doc=usr/share/doc/kelvane-bitmap
for file in usr/bin/kelvane-bitmap usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
            usr/share/icons/hicolor/256x256/apps/kelvane-bitmap.png usr/share/man/man1/kelvane-bitmap.1.gz \
            $doc/copyright $doc/changelog.gz; do
    [ -f "$work/root/$file" ] || { echo "the package lacks $file" >&2; exit 1; }
done
# The program carries no debug information.
if readelf -S "$work/root/usr/bin/kelvane-bitmap" | grep -q '\.debug_'; then
    echo "the packaged program keeps its debug information" >&2; exit 1
fi
# The copyright file's stand-alone MIT paragraph gives the licence word for
# word as LICENSE has it.
awk 'seen && /^$/ { exit } seen { print } prev == "" && /^License: MIT$/ { seen = 1 } { prev = $0 }' "$work/root/$doc/copyright" |
    sed 's/^ //; s/^\.$//' | diff - <(tail -n +5 "$source/LICENSE") ||
    { echo "the copyright file's MIT licence differs from LICENSE" >&2; exit 1; }
# The changelog's latest entry is this version.
head -n 1 <(gzip -dc "$work/root/$doc/changelog.gz") | grep -q "^kelvane-bitmap ($3) " ||
    { echo "the changelog's latest entry is not version $3" >&2; exit 1; }
dpkg-deb -f "$package" Depends | grep -q "libqt6widgets6"
dpkg-deb -f "$package" Recommends | grep -q "qt6-wayland" || { echo "the package does not recommend qt6-wayland" >&2; exit 1; }
# The metadata names the desktop entry the package installs.
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$work/root/usr/share/metainfo/$id.metainfo.xml"
version=$(env -u DISPLAY "$work/root/usr/bin/kelvane-bitmap" --version)
[ "$version" = "kelvane-bitmap $3" ] || { echo "--version printed '$version'" >&2; exit 1; }
echo "package $package unpacks and runs: $version"
