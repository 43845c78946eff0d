#!/usr/bin/env bash
# The one-picture batch render against libvips on a 12-megapixel picture
# made here (a 4000 x 3000 PNG of plasma), turned by 30 degrees and written
# as PNG, the whole view kept: batch-bands-vs-vips.sh on that picture.
#   bench/batch-vs-vips.sh [rounds] [name=build folder]...   (default: 7 build)
set -euo pipefail
rounds=${1:-7}
shift || true
command -v convert >/dev/null || { echo "$0: needs convert (imagemagick)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 4000x3000 -seed 7 plasma:fractal -depth 8 "$work/picture.png"
"$(dirname "$0")/batch-bands-vs-vips.sh" "$work/picture.png" "$rounds" view "$@"
