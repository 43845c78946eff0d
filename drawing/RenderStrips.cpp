#include "RenderStrips.h"

#include <algorithm>
#include <iterator>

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
// From three workers on, which wake in a tree (the last ones a hundred
// microseconds or more after the first), the strips come in rounds of one
// per worker, each round's strips smaller than the last's: the shares of the
// work of one strip in each round (see docs/performance-clicks.md).
constexpr int StripSharesByRound[] = {2, 1, 1};
constexpr std::int64_t TailedStripsPerWorker = std::size(StripSharesByRound);
constexpr std::int64_t MostStrips = 1 << 16;
// Source rows looked at to estimate where the work lies.
constexpr std::int64_t SampledRows = 256;

} // namespace

std::vector<int> stripEdges(const TurnedPicture &picture, QSize view, const std::vector<int> &shares)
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

    // Strip j ends where the work before it first reaches the shares of the
    // strips up to it, but after the last strip's end and early enough to
    // leave a row for each strip after it.
    const int strips = std::clamp(int(shares.size()), 1, height);
    std::int64_t shareTotal = 0;
    for (int j = 0; j < strips; ++j)
        shareTotal += std::max(shares[std::size_t(j)], 1);
    std::int64_t done = 0;
    std::int64_t sharesBefore = 0;
    int y = 0;
    for (int j = 1; j < strips; ++j) {
        sharesBefore += std::max(shares[std::size_t(j - 1)], 1);
        const int earliest = edges.back() + 1;
        const int latest = height - (strips - j);
        while (y < earliest || (y < latest && done * shareTotal < total * sharesBefore))
            done += work[std::size_t(y++)];
        edges.push_back(y);
    }
    edges.push_back(height);
    return edges;
}

std::vector<int> stripEdges(const TurnedPicture &picture, QSize view, int strips)
{
    return stripEdges(picture, view, std::vector<int>(std::size_t(std::max(strips, 1)), 1));
}

std::vector<int> stripShares(int workers, std::int64_t forProgress)
{
    // Equal strips where there are many for the progress, or one per worker
    // on one or two workers (which wake at once).
    if (workers <= 2 || forProgress >= std::int64_t(workers) * TailedStripsPerWorker)
        return std::vector<int>(std::size_t(std::clamp<std::int64_t>(std::max<std::int64_t>(workers, forProgress), 1,
                                                                     MostStrips)),
                                1);
    // Then one large strip per worker, for those there from the start, and
    // smaller ones after them, for the workers that come late and to even
    // out the end: a thread that takes the last strips holds the click only
    // for a small one.
    std::vector<int> shares;
    for (const int share : StripSharesByRound)
        shares.insert(shares.end(), std::size_t(workers), share);
    return shares;
}

void drawInStrips(const TurnedPicture &picture, raster::RasterPixels view, std::optional<raster::Colour> clear,
                  threads::WorkerPool &pool, int workers, std::chrono::nanoseconds presentEvery,
                  const FinishedBand &finished)
{
    workers = std::clamp(workers, 1, pool.workers());
    const QSize size(int(view.width), int(view.height));
    const std::int64_t forProgress = 2 * picture.sourcePixels() / MostWritesPerStrip;
    const std::vector<int> edges = stripEdges(picture, size, stripShares(workers, forProgress));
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
