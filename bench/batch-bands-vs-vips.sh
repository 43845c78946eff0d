#!/usr/bin/env bash
# A one-picture batch render against libvips, whole processes taking turns
# in one run, so that a machine whose load changes slows each alike: PICTURE turned by 30 degrees and
# written as PNG, keeping CROP (view, picture or inside), by each build
# named and by `vips similarity --interpolate nearest`. Prints each one's
# median wall-clock, user and system time, peak memory (/usr/bin/time: the
# largest of the process and its children, the decoder process among
# them), the median of each round's ratio to vips and the size written.
#   bench/batch-bands-vs-vips.sh PICTURE [rounds] [crop] [name=build folder]...
# A picture to try it on: convert -size 8000x6000 -seed 7 plasma:fractal -depth 8 photo48.png
set -euo pipefail
picture=$(realpath "$1")
rounds=${2:-5}
crop=${3:-view}
shift $(( $# < 3 ? $# : 3 ))
[ $# -gt 0 ] || set -- build
for tool in vips vipsheader python3; do
    command -v "$tool" >/dev/null || { echo "$0: needs $tool (libvips-tools, python3)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
names=() commands=()
for build in "$@"; do
    name=${build%%=*}
    [ "$name" = "$build" ] && name=kelvane-bitmap
    program=$(realpath "${build#*=}/app/kelvane-bitmap")
    names+=("$name")
    commands+=("$program --angle 30 --crop $crop --output $work/$name.png $picture")
done
names+=(vips)
commands+=("vips similarity $picture $work/vips.png --angle 30 --interpolate nearest")
# One round first as a warm-up, not counted.
for round in $(seq 0 "$rounds"); do
    for i in "${!names[@]}"; do
        env -u DISPLAY QT_QPA_PLATFORM=offscreen /usr/bin/time -f "${names[$i]} $round %e %U %S %M" -a -o "$work/times" ${commands[$i]}
    done
done
for name in "${names[@]}"; do
    echo "$name $(vipsheader -f width "$work/$name.png") $(vipsheader -f height "$work/$name.png")" >> "$work/sizes"
done
python3 - "$work/times" "$work/sizes" <<'PYTHON'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1]) if line.strip() and not line.startswith('Command')]
sizes = {name: f'{w} × {h}' for name, w, h in (line.split() for line in open(sys.argv[2]))}
runs = {}
for name, round_, wall, user, system, peak in rows:
    if round_ != '0':
        runs.setdefault(name, {})[round_] = (float(wall), float(user), float(system), int(peak) / 1024)
vips = runs['vips']
print('| Command | Wall [s] | User [s] | System [s] | Peak [MiB] | Wall / vips | Written |')
print('|:---|---:|---:|---:|---:|---:|---:|')
for name, byRound in runs.items():
    median = [statistics.median(run[k] for run in byRound.values()) for k in range(4)]
    ratio = statistics.median(byRound[r][0] / vips[r][0] for r in byRound)
    print(f'| `{name}` | {median[0]:.2f} | {median[1]:.2f} | {median[2]:.2f} | {median[3]:.0f} | {ratio:.2f} | {sizes[name]} |')
PYTHON
