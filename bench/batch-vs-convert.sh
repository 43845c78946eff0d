#!/usr/bin/env bash
# The batch render against ImageMagick's convert, whole processes side by
# side in one hyperfine run, on the same 4000 x 3000 picture.
#   bench/batch-vs-convert.sh [build folder]   (default: build)
set -euo pipefail
build=${1:-build}
program=$(realpath "$build/app/kelvane-bitmap")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 4000x3000 -seed 7 plasma:fractal -depth 8 "$work/picture.png"
env -u DISPLAY hyperfine --warmup 1 --runs 5 --export-markdown "$work/results.md" \
    -n kelvane-bitmap "$program --angle 30 --output $work/ours.png $work/picture.png" \
    -n convert "convert $work/picture.png -rotate 30 $work/theirs.png" >&2
cat "$work/results.md"
