#!/usr/bin/env bash
# Checks the desktop entry, builds the Debian package from the build in $1,
# unpacks it and runs the unpacked program's --version.
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

desktop-file-validate "$source/packaging/kelvane-bitmap.desktop"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >/dev/null
package=$(ls "$work"/out/kelvane-bitmap_*.deb)
dpkg-deb -x "$package" "$work/root"
for file in usr/bin/kelvane-bitmap usr/share/applications/kelvane-bitmap.desktop \
            usr/share/icons/hicolor/256x256/apps/kelvane-bitmap.png usr/share/man/man1/kelvane-bitmap.1; do
    [ -f "$work/root/$file" ] || { echo "the package lacks $file" >&2; exit 1; }
done
dpkg-deb -f "$package" Depends | grep -q "libqt6widgets6"
version=$(env -u DISPLAY "$work/root/usr/bin/kelvane-bitmap" --version)
[ "$version" = "kelvane-bitmap $3" ] || { echo "--version printed '$version'" >&2; exit 1; }
echo "package $package unpacks and runs: $version"
