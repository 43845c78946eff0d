#!/usr/bin/env bash
# Many pictures in one run against its peers, whole processes side by side
# in one hyperfine run: 50 pictures of 1600 x 1200 rotated by 30 degrees,
# by kelvane-bitmap --output-dir, by a shell loop of the one-picture batch
# render, by the one-picture batch render under xargs -P on every core, by
# ImageMagick's mogrify over the same folder and by libvips under GNU
# parallel on every core (vips similarity with nearest-neighbour sampling,
# the same turn with the same sampling as ours, and vips rotate, which
# interpolates).
# With --vips-only, only --output-dir and the two vips commands (the rest
# take minutes).
#   bench/many-pictures.sh [--vips-only] [build folder] [runs]   (default: build, 3)
set -euo pipefail
vips_only=false
if [ "${1-}" = --vips-only ]; then
    vips_only=true
    shift
fi
build=${1:-build}
runs=${2:-3}
program=$(realpath "$build/app/kelvane-bitmap")
for tool in hyperfine convert mogrify vips parallel; do
    command -v "$tool" >/dev/null || { echo "$0: needs $tool (hyperfine, imagemagick, libvips-tools, parallel)" >&2; exit 1; }
done
cores=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/pictures"
convert -size 1600x1200 -seed 7 plasma:fractal -depth 8 "$work/base.png"
for i in $(seq -w 1 50); do
    # Fifty different pictures: the one plasma, rolled.
    convert "$work/base.png" -roll "+$((10#$i * 31))+$((10#$i * 17))" "$work/pictures/picture-$i.png"
done
export program work
fresh='rm -rf "$work/out" && mkdir "$work/out"'
others=()
if ! $vips_only; then
    others=(-n "shell loop of kelvane-bitmap --output"
            "for f in $work/pictures/*.png; do $program --angle 30 --output $work/out/\$(basename \$f) \$f; done"
            -n "xargs -P $cores kelvane-bitmap --output"
            "ls $work/pictures/*.png | xargs -P $cores -I{} sh -c '$program --angle 30 --output $work/out/\$(basename {}) {}'"
            -n "mogrify -rotate 30"
            "mogrify -path $work/out -rotate 30 $work/pictures/*.png")
fi
env -u DISPLAY hyperfine --warmup 1 --runs "$runs" --export-markdown "$work/results.md" \
    --prepare "$fresh" \
    -n "kelvane-bitmap --output-dir" \
    "$program --angle 30 --output-dir $work/out $work/pictures/*.png" \
    "${others[@]}" \
    -n "parallel -j $cores vips similarity --interpolate nearest" \
    "parallel -j $cores vips similarity {} $work/out/{/} --angle 30 --interpolate nearest ::: $work/pictures/*.png" \
    -n "parallel -j $cores vips rotate 30" \
    "parallel -j $cores vips rotate {} $work/out/{/} 30 ::: $work/pictures/*.png" >&2
echo "$cores cores"
cat "$work/results.md"
