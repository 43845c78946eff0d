#include "RenderStrips.h"

#include <algorithm>

namespace drawing {

namespace {

// Estimated costs: a scattered write against clearing one pixel.
constexpr std::int64_t WriteCost = 8;
constexpr std::int64_t ClearCost = 1;
// At most this many writes to a strip (a few milliseconds of one core), so
// that one worker alone still shows a large picture's progress now and
// then; smaller strips cost more than they show (each source row that
// crosses a strip edge is searched and clipped there).
constexpr std::int64_t MostWritesPerStrip = std::int64_t(4) << 20;
// Strips for each worker, so that one held up by the scheduler or woken late
// (the workers wake in a tree, the last ones a hundred microseconds or more
// after the first) holds up little: two from three workers on. One or two
// workers wake at once and take one strip each: a second measured 8 %
// slower on 2 cores, each source row that reaches a strip costing its line
// equation and a few looked-at columns there. More than two measured no
// faster on 15 cores (see docs/performance-clicks.md).
int stripsPerWorker(int workers)
{
    return workers <= 2 ? 1 : 2;
}
// Source rows looked at to estimate where the work lies.
constexpr std::int64_t SampledRows = 256;

} // namespace

std::vector<int> stripEdges(const TurnedPicture &picture, QSize view, int strips)
{
    const int height = std::max(view.height(), 0);
    std::vector<int> edges{0};
    if (height == 0)
        return edges;

    // Work per view row, gathered as steps and summed up, from every
    // so many source rows, each standing for those up to the next: enough to
    // share the work out, at a few microseconds however large the picture.
    std::vector<std::int64_t> steps(std::size_t(height) + 1, 0);
    const std::int64_t rowCount = picture.rowCount();
    const std::int64_t every = std::max<std::int64_t>(1, rowCount / SampledRows);
    for (std::int64_t sy = 0; sy < rowCount; sy += every) {
        const TurnedSourceRow row = picture.row(sy);
        const std::int64_t rowWrites = 2 * picture.columns().to * std::min(every, rowCount - sy);
        const int top = std::max(row.area.top(), 0);
        const int bottom = std::min(row.area.bottom(), height - 1);
        if (row.area.isEmpty() || top > bottom)
            continue;
        const std::int64_t perViewRow = WriteCost * rowWrites / (std::int64_t(row.area.bottom()) - row.area.top() + 1);
        steps[std::size_t(top)] += perViewRow;
        steps[std::size_t(bottom) + 1] -= perViewRow;
    }
    std::vector<std::int64_t> work(static_cast<std::size_t>(height));
    std::int64_t level = 0;
    std::int64_t total = 0;
    for (int y = 0; y < height; ++y) {
        level += steps[std::size_t(y)];
        work[std::size_t(y)] = level + ClearCost * view.width();
        total += work[std::size_t(y)];
    }

    // Strip j ends where the work before it first reaches j / strips of the
    // whole, but after the last strip's end and early enough to leave a row
    // for each strip after it.
    strips = std::clamp(strips, 1, height);
    std::int64_t done = 0;
    int y = 0;
    for (int j = 1; j < strips; ++j) {
        const int earliest = edges.back() + 1;
        const int latest = height - (strips - j);
        while (y < earliest || (y < latest && done * strips < total * j))
            done += work[std::size_t(y++)];
        edges.push_back(y);
    }
    edges.push_back(height);
    return edges;
}

void drawInStrips(const TurnedPicture &picture, raster::RasterPixels view, std::optional<raster::Colour> clear,
                  threads::WorkerPool &pool, int workers, std::chrono::nanoseconds presentEvery,
                  const FinishedBand &finished)
{
    workers = std::clamp(workers, 1, pool.workers());
    const QSize size(int(view.width), int(view.height));
    const std::int64_t forProgress = 2 * picture.sourcePixels() / MostWritesPerStrip;
    const int wanted =
        int(std::clamp<std::int64_t>(std::max<std::int64_t>(stripsPerWorker(workers) * workers, forProgress), 1, 1 << 16));
    const std::vector<int> edges = stripEdges(picture, size, wanted);
    const int strips = int(edges.size()) - 1;
    if (strips <= 0)
        return;

    // Each strip's count is written by the thread that draws it and read by
    // this one only after the pool has paused or finished.
    std::vector<std::int64_t> set(std::size_t(strips), 0);
    int reported = 0;
    const auto report = [&](int upTo) {
        if (upTo <= reported)
            return;
        std::int64_t bandSet = 0;
        for (int i = reported; i < upTo; ++i)
            bandSet += set[std::size_t(i)];
        const QRect band(0, edges[std::size_t(reported)], size.width(),
                         edges[std::size_t(upTo)] - edges[std::size_t(reported)]);
        reported = upTo;
        finished(band, bandSet);
    };
    pool.run(
        strips,
        [&](int i) {
            set[std::size_t(i)] = picture.drawStrip(view, edges[std::size_t(i)], edges[std::size_t(i) + 1], clear);
        },
        presentEvery, report, workers - 1);
    report(strips);
}

} // namespace drawing
