#!/usr/bin/env python3
"""Prints the click benchmarks' medians and their ratios to the peers, as
Markdown tables, from the JSON that kelvane-bench writes with
--benchmark_repetitions=5 --benchmark_out=FILE (see docs/performance-clicks.md),
against the targets on 15 cores, or with --two-cores on two (taskset -c 0,1).

    bench/click-targets.py [--two-cores] bench.json
"""
import json
import sys

# The measure, the peer it is held against, and the largest ratio allowed:
# every peer is taken after the same 5 ms idle as the click, threads against
# threads (OpenCV on its default threads, the store bound on the render's).
TARGETS = [
    ("BM_RenderClick/1024", "BM_OpenCvWarpAffineAfterIdle/1024", 0.6),
    ("BM_RenderClick/1024", "BM_RenderStoreBoundAfterIdle/1024", 2.5),
    ("BM_RenderClick/4000", "BM_OpenCvWarpAffineAfterIdle/4000", 0.6),
    ("BM_RenderClick/4000", "BM_RenderStoreBoundAfterIdle/4000", 1.5),
    ("BM_RenderClick/133", "BM_QImageTransformedReusedAfterIdle/133", 0.8),
]
# The same clicks against the peers timed back to back, warm: no target,
# shown alongside.
ALONGSIDE = [
    ("BM_RenderClick/" + width, peer + "/" + width)
    for peer in ("BM_QImageTransformedReused", "BM_OpenCvWarpAffine", "BM_RenderStoreBound")
    for width in ("133", "1024", "4000")
]
TWO_CORE_TARGETS = [
    ("BM_RenderClick/1024", "BM_QImageTransformedReusedAfterIdle/1024", 0.6),
]
TO_MICROSECONDS = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def medians(report):
    """{"BM_Name/width": (microseconds, counters)} from the median rows."""
    found = {}
    for entry in report["benchmarks"]:
        if entry.get("aggregate_name") != "median":
            continue
        parts = entry["run_name"].split("/")
        key = "/".join(parts[:2])
        found[key] = (entry["real_time"] * TO_MICROSECONDS[entry["time_unit"]], entry)
    return found


def main():
    arguments = sys.argv[1:]
    two_cores = arguments[:1] == ["--two-cores"]
    if two_cores:
        arguments = arguments[1:]
    if len(arguments) != 1:
        sys.exit(__doc__)
    with open(arguments[0], encoding="utf-8") as source:
        times = medians(json.load(source))
    print("| Benchmark | median (µs) | workers / threads, or zoom |")
    print("|---|---:|---:|")
    for key in sorted(times, key=lambda k: (k.split("/")[0], int(k.split("/")[1]))):
        time, entry = times[key]
        if "zoom" in entry:
            shown = f"{entry['zoom']:.3f}"
        else:
            threads = entry.get("workers", entry.get("threads", ""))
            shown = threads if threads == "" else int(threads)
        print(f"| `{key}` | {time:,.1f} | {shown} |")
    print()
    print("| Measure | against | ratio | target | holds |")
    print("|---|---|---:|---:|---|")
    for measure, peer, target in TWO_CORE_TARGETS if two_cores else TARGETS:
        if measure in times and peer in times:
            ratio = times[measure][0] / times[peer][0]
            print(f"| `{measure}` | `{peer}` | {ratio:.2f} | ≤ {target} | {'yes' if ratio <= target else 'no'} |")
    for measure, peer in ALONGSIDE:
        if measure in times and peer in times:
            print(f"| `{measure}` | `{peer}` | {times[measure][0] / times[peer][0]:.2f} | (none) | |")


if __name__ == "__main__":
    main()
