#include "TurnedPicture.h"

#include "AngleArithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace drawing {

namespace {

// Views whose raster is larger than this gain from the row kernel's prefetch;
// smaller ones stay in the caches without it.
constexpr std::int64_t PrefetchFromBytes = std::int64_t(32) << 20;
constexpr int PrefetchRowsAhead = 8;
// Source rows ahead whose pixels a strip asks for while it draws a row, and
// the pixels of a cache line.
constexpr std::int64_t RowsAhead = 2;
constexpr std::int64_t CacheLinePixels = 64 / sizeof(raster::Colour);

// A row whose positions move less than this per column is flat along that
// axis: its crossings are not worked out and the kernel looks at each write.
constexpr double FlatSlope = 1.0 / (1 << 20);
// How far, in columns, a crossing worked out in floating point may lie from
// the exact one: positions are below 2^16 and the slope at least FlatSlope,
// so the error is below 2^-14.
constexpr double CrossingError = 1.0 / (1 << 10);

// Of a row's columns, a run holding every column with a write on view rows
// top to bottom - 1 (`writes`) and, within it, a run of columns whose
// writes all land there and inside the view's width (`inside`). y, below
// and x are each monotone in the column (the products and sums of a
// constant, rounded, are), so both are runs of columns, found from where the
// row's line crosses the levels: `writes` may hold a column or two with no
// write there, and `inside` lack a column or two whose writes are all
// there. The kernel looks at each write outside `inside`.
struct StripColumns
{
    Columns writes;
    Columns inside;
};

enum class Margin { Widened, Narrowed };

// The columns between the columns `one` and `other`, in either order, at
// which the row's line crosses two levels, within `all`. Columns more than
// one column past a crossing lie surely beyond it: the line has moved a
// whole slope from the level there, far more than the positions' rounding
// errors, so their rounded positions have passed it. Widened, every
// column whose rounded position may lie between the levels; narrowed,
// only columns whose rounded positions surely do.
Columns betweenCrossings(Columns all, double one, double other, Margin margin)
{
    const auto held = [&](double column) {
        return std::int64_t(std::clamp(column, double(all.from), double(all.to)));
    };
    const double low = std::min(one, other);
    const double high = std::max(one, other);
    if (margin == Margin::Widened)
        return {held(std::floor(low - CrossingError)), held(std::ceil(high + CrossingError) + 1)};
    return {held(std::ceil(low + CrossingError) + 1), held(std::floor(high - CrossingError))};
}

StripColumns stripColumns(const TurnedSourceRow &row, Columns all, int top, int bottom, std::int64_t width)
{
    const RowTurn &turn = row.turn;
    StripColumns strip{all, all};
    const auto narrowTo = [&](Columns run) {
        strip.inside = {std::max(strip.inside.from, run.from), std::min(strip.inside.to, run.to)};
    };
    if (row.area.top() < top || row.area.bottom() >= bottom) {
        if (std::abs(turn.ty) < FlatSlope) {
            strip.inside = {all.from, all.from};
        } else {
            // The column at which y = i * ty + Y0 passes `level`; below
            // passes a level where y passes the one above it.
            const double perPixel = 1.0 / turn.ty;
            const auto atLevel = [&](double level) { return turn.firstColumn - (level - turn.Y0) * perPixel; };
            strip.writes = betweenCrossings(all, atLevel(top - 1.5), atLevel(bottom - 0.5), Margin::Widened);
            narrowTo(betweenCrossings(all, atLevel(top - 0.5), atLevel(bottom - 1.5), Margin::Narrowed));
        }
    }
    if (row.area.left() < 0 || row.area.right() >= width) {
        if (std::abs(turn.tx) < FlatSlope) {
            strip.inside = {all.from, all.from};
        } else {
            const double perPixel = 1.0 / turn.tx;
            const auto atX = [&](double x) { return turn.firstColumn - (x - turn.X0) * perPixel; };
            narrowTo(betweenCrossings(all, atX(-0.5), atX(double(width) - 0.5), Margin::Narrowed));
        }
    }
    // Kept within the writes, and empty at their start when nothing is inside.
    strip.inside.from = std::clamp(strip.inside.from, strip.writes.from, strip.writes.to);
    strip.inside.to = std::clamp(strip.inside.to, strip.inside.from, strip.writes.to);
    if (strip.inside.to == strip.inside.from)
        strip.inside = {strip.writes.from, strip.writes.from};
    return strip;
}

} // namespace

TurnedPicture::TurnedPicture(const ViewState &state, SourcePixels source, QSize view)
    : m_source(source)
{
    // The same values for every pixel, so taken once: the row direction is
    // that of Angle + 180, the column direction that of Angle + 270.
    m_rowSin = std::sin(double(state.edgeAngles[2]) * DegreesToRadians);
    m_rowCos = std::cos(double(state.edgeAngles[2]) * DegreesToRadians);
    m_tx = std::sin(double(addDegrees(state.edgeAngles[2], 90)) * DegreesToRadians);
    m_ty = std::cos(double(addDegrees(state.edgeAngles[2], 90)) * DegreesToRadians);
    m_centreX = state.centreX;
    m_centreY = state.centreY;

    // i runs from firstColumn down to lastColumn inclusive in steps of -1;
    // every i is a whole or half number, so firstColumn - k is exactly the
    // value repeated subtraction gives.
    m_firstColumn = state.halfWidth - 2;
    const double lastColumn = -state.halfWidth + 2;
    m_columns = {0, m_firstColumn >= lastColumn ? std::int64_t(std::floor(m_firstColumn - lastColumn)) + 1 : 0};

    // The row loop's offset r starts at halfHeight - 2 and goes down by 1
    // while it stays above -halfHeight + 2; its body runs at least once.
    // Every r is a whole or half number, so r - sy is exactly the value
    // repeated subtraction gives, and the loop runs ceil(first - last) times.
    m_firstOffset = state.halfHeight - 2;
    const double lastOffset = -state.halfHeight + 2;
    const double span = m_firstOffset - lastOffset;
    m_rowCount = span > 0 ? std::int64_t(std::ceil(span)) : 1;

    if (std::int64_t(view.width()) * view.height() * std::int64_t(sizeof(raster::Colour)) > PrefetchFromBytes)
        m_prefetchAhead = std::ptrdiff_t(std::llrint(-PrefetchRowsAhead * m_rowSin) +
                                         std::llrint(-PrefetchRowsAhead * m_rowCos) * view.width());
}

TurnedSourceRow TurnedPicture::row(std::int64_t sy) const
{
    const double r = m_firstOffset - double(sy);
    const RowTurn turn{m_firstColumn, m_tx, m_ty, r * m_rowSin + m_centreX, r * m_rowCos + m_centreY};
    return {turn, turnedRowArea(turn, m_columns)};
}

Columns TurnedPicture::rowsOnViewRows(int top, int bottom) const
{
    if (m_columns.to <= m_columns.from || top >= bottom)
        return {0, 0};
    // The first row from which `reached` holds, for a `reached` that holds
    // for every row after one where it holds.
    const auto firstRowWhere = [&](auto reached) {
        std::int64_t low = 0;
        std::int64_t high = m_rowCount;
        while (low < high) {
            const std::int64_t middle = low + (high - low) / 2;
            if (reached(row(middle).area))
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    };
    // Each row's area lies where its Y0 puts it, and Y0 moves one way from
    // row to row (the products and sums of a constant, rounded, are
    // monotone), so the rows on the strip are those past the first that
    // reaches it and before the first that has passed it.
    Columns rows;
    if (row(0).turn.Y0 >= row(m_rowCount - 1).turn.Y0)
        rows = {firstRowWhere([&](const QRect &area) { return area.top() < bottom; }),
                firstRowWhere([&](const QRect &area) { return area.bottom() < top; })};
    else
        rows = {firstRowWhere([&](const QRect &area) { return area.bottom() >= top; }),
                firstRowWhere([&](const QRect &area) { return area.top() >= bottom; })};
    rows.to = std::max(rows.to, rows.from);
    return rows;
}

void TurnedPicture::fillAround(raster::RasterPixels view, raster::Colour colour) const
{
    // Each view row's first and last column written, from every write the
    // render makes.
    std::vector<std::int64_t> first(std::size_t(std::max<std::int64_t>(view.height, 0)), view.width);
    std::vector<std::int64_t> last(first.size(), -1);
    const auto written = [&](std::int64_t x, std::int64_t y) {
        if (!view.contains(x, y))
            return;
        first[std::size_t(y)] = std::min(first[std::size_t(y)], x);
        last[std::size_t(y)] = std::max(last[std::size_t(y)], x);
    };
    for (std::int64_t sy = 0; sy < m_rowCount; ++sy) {
        const RowTurn turn = row(sy).turn;
        for (std::int64_t k = m_columns.from; k < m_columns.to; ++k) {
            if (!raster::isColour(m_source.colourAt(k, sy)))
                continue;
            const TurnedPixel at = turnedPixel(turn, k);
            written(at.x, at.y);
            written(at.x, at.below);
        }
    }
    for (std::int64_t y = 0; y < view.height; ++y) {
        raster::Colour *line = view.pixels + y * view.width;
        const std::int64_t from = first[std::size_t(y)];
        const std::int64_t to = last[std::size_t(y)];
        if (to < from) {
            std::fill(line, line + view.width, colour);
            continue;
        }
        std::fill(line, line + from, colour);
        std::fill(line + to + 1, line + view.width, colour);
    }
}

std::int64_t TurnedPicture::drawStrip(raster::RasterPixels view, int top, int bottom,
                                      std::optional<raster::Colour> clear) const
{
    top = std::max(top, 0);
    bottom = int(std::min<std::int64_t>(bottom, view.height));
    if (top >= bottom || view.width <= 0)
        return 0;
    if (clear) {
        raster::Colour *first = view.pixels + std::int64_t(top) * view.width;
        const std::int64_t count = std::int64_t(bottom - top) * view.width;
        if (*clear == raster::Black)
            std::memset(first, 0, std::size_t(count) * sizeof(raster::Colour));
        else
            std::fill(first, first + count, *clear);
    }

    // The columns the source holds (Point gives no colour past them, nor
    // below its last row).
    const Columns held{m_columns.from, std::min(m_columns.to, m_source.width)};
    const Columns rows = rowsOnViewRows(top, bottom);
    const std::int64_t end = std::min(rows.to, m_source.height);
    // A strip that cuts the rows reads a short run of each source row, too
    // short for the processor to fetch ahead by itself: while it draws a
    // row, it asks for the run of the row two on (about the same columns).
    const bool cutsRows = top > 0 || bottom < view.height;
    std::int64_t set = 0;
    for (std::int64_t sy = rows.from; sy < end; ++sy) {
        const TurnedSourceRow row = this->row(sy);
        if (row.area.isEmpty() || row.area.bottom() < top || row.area.top() >= bottom)
            continue;
        const StripColumns columns = stripColumns(row, held, top, bottom, view.width);
        const raster::Colour *source = m_source.pixels + sy * m_source.width;
        if (cutsRows && sy + RowsAhead < end) {
            const raster::Colour *later = source + RowsAhead * m_source.width;
            const std::int64_t from = std::max(held.from, columns.writes.from - CacheLinePixels);
            const std::int64_t to = std::min(held.to, columns.writes.to + CacheLinePixels);
            for (std::int64_t k = from; k < to; k += CacheLinePixels)
                __builtin_prefetch(later + k);
        }
        // In column order, so that where two writes land on one pixel the
        // later one wins.
        set += drawTurnedRowWithin(row.turn, columns.writes, columns.inside, source, view, {top, bottom},
                                   m_prefetchAhead);
    }
    return set;
}

} // namespace drawing
