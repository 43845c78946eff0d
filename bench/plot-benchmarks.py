#!/usr/bin/python3
"""Draws the render's benchmark figures as time against picture size.

Reads the JSON that kelvane-bench writes with --benchmark_out=FILE (with
--benchmark_repetitions, the medians are taken) and writes a PNG with one
line per benchmark, both axes logarithmic. Needs Debian's python3-matplotlib,
hence the system's own Python.

    bench/plot-benchmarks.py bench.json docs/benchmarks.png
"""
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

# Benchmark, the label it gets, and how it is drawn.
LINES = [
    ("BM_RenderClick", "Kelvane Bitmap: the Ren click after an L click and 5 ms idle", "o-"),
    ("BM_Render", "Kelvane Bitmap: Ren clicked back to back", "o:"),
    ("BM_RenderStoreBound", "bound: storing every view pixel once, same threads", "k:"),
    ("BM_QImageTransformedReused", "Qt QPainter into a reused image, fast", "s-"),
    ("BM_QImageTransformedReusedAfterIdle", "Qt QPainter into a reused image, after the same 5 ms idle", "s--"),
    ("BM_QImageTransformed", "Qt QImage::transformed, fast", "s:"),
    ("BM_OpenCvWarpAffine", "OpenCV warpAffine nearest, default threads", "^-"),
    ("BM_OpenCvWarpAffineAfterIdle", "OpenCV warpAffine nearest, default threads, after the same 5 ms idle", "^--"),
    ("BM_RenderStoreBoundAfterIdle", "bound, after the same 5 ms idle", "k--"),
    ("BM_OpenCvWarpAffineOneThread", "OpenCV warpAffine nearest, 1 thread", "v--"),
    ("BM_PixmanNearest", "pixman composite, nearest", "d-"),
]
SOURCE_PIXELS = {133: 133 * 100, 1024: 1024 * 768, 4000: 4000 * 3000}


def source_pixels(width):
    """The benchmark picture's pixels: see bench/BenchmarkPictures.h."""
    return SOURCE_PIXELS.get(width, width * (width * 3 // 4))
TO_MICROSECONDS = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def medians(report):
    """{(benchmark, width): microseconds}, medians where there are any."""
    times = {}
    has_medians = any(b.get("aggregate_name") == "median" for b in report["benchmarks"])
    for entry in report["benchmarks"]:
        if has_medians and entry.get("aggregate_name") != "median":
            continue
        if not has_medians and entry.get("run_type") == "aggregate":
            continue
        name = entry["run_name"].split("/")
        if len(name) < 2:  # BM_Outline, BM_Load: no picture size
            continue
        family, width = name[0], int(name[1])
        times[(family, width)] = entry["real_time"] * TO_MICROSECONDS[entry["time_unit"]]
    return times


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as source:
        times = medians(json.load(source))
    figure, axes = plt.subplots(figsize=(8, 5.5), dpi=100)
    for family, label, style in LINES:
        widths = sorted(w for (f, w) in times if f == family)
        if widths:
            axes.plot([source_pixels(w) for w in widths], [times[(family, w)] for w in widths], style,
                      label=label)
    axes.set_xscale("log")
    axes.set_yscale("log")
    axes.set_xticks(list(SOURCE_PIXELS.values()), ["133 x 100", "1024 x 768", "4000 x 3000"])
    axes.minorticks_off()
    axes.set_xlabel("picture (source pixels)")
    axes.set_ylabel("time per turn by 30 degrees (microseconds, median)")
    axes.grid(True, which="major", alpha=0.3)
    axes.legend(fontsize="small")
    figure.tight_layout()
    figure.savefig(sys.argv[2])


if __name__ == "__main__":
    main()
