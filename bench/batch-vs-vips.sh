#!/usr/bin/env bash
# The one-picture batch render against libvips, whole processes taking
# turns in one run, so that a machine whose load changes slows each alike:
# a 4000 x 3000 PNG turned by 30 degrees and written as PNG, by each build
# named and by `vips similarity --interpolate nearest`. Prints each one's
# median wall-clock, user and system time and peak memory (of the process
# and its children, the largest one), and the median of each round's ratio
# to vips.
#   bench/batch-vs-vips.sh [rounds] [name=build folder]...   (default: 7 build)
set -euo pipefail
rounds=${1:-7}
shift || true
[ $# -gt 0 ] || set -- build
for tool in convert vips python3; do
    command -v "$tool" >/dev/null || { echo "$0: needs $tool (imagemagick, libvips-tools, python3)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 4000x3000 -seed 7 plasma:fractal -depth 8 "$work/picture.png"
names=() commands=()
for build in "$@"; do
    name=${build%%=*}
    [ "$name" = "$build" ] && name=kelvane-bitmap
    program=$(realpath "${build#*=}/app/kelvane-bitmap")
    names+=("$name")
    commands+=("$program --angle 30 --output $work/$name.png $work/picture.png")
done
names+=(vips)
commands+=("vips similarity $work/picture.png $work/vips.png --angle 30 --interpolate nearest")
# One round first as a warm-up, not counted.
for round in $(seq 0 "$rounds"); do
    for i in "${!names[@]}"; do
        env -u DISPLAY /usr/bin/time -f "${names[$i]} $round %e %U %S %M" -a -o "$work/times" ${commands[$i]}
    done
done
python3 - "$work/times" <<'PYTHON'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1]) if line.strip() and not line.startswith('Command')]
runs = {}
for name, round_, wall, user, system, peak in rows:
    if round_ != '0':
        runs.setdefault(name, {})[round_] = (float(wall), float(user), float(system), int(peak) / 1024)
vips = runs['vips']
print('| Command | Wall [s] | User [s] | System [s] | Peak [MiB] | Wall / vips |')
print('|:---|---:|---:|---:|---:|---:|')
for name, byRound in runs.items():
    median = [statistics.median(run[k] for run in byRound.values()) for k in range(4)]
    ratio = statistics.median(byRound[r][0] / vips[r][0] for r in byRound)
    print(f'| `{name}` | {median[0]:.2f} | {median[1]:.2f} | {median[2]:.2f} | {median[3]:.0f} | {ratio:.2f} |')
PYTHON
