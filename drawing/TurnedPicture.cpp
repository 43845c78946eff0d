#include "TurnedPicture.h"

#include "AngleArithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace drawing {

namespace {

// Views whose raster is larger than this gain from the row kernel's prefetch;
// smaller ones stay in the caches without it.
constexpr std::int64_t PrefetchFromBytes = std::int64_t(32) << 20;
constexpr int PrefetchRowsAhead = 8;

// The first column of `columns` at which reached(k) holds, or columns.to if
// none, for a `reached` that holds for every column after one where it
// holds. Looks first at `hint` and widens the search from there, so that a
// good hint costs two or three evaluations.
template <typename Reached>
std::int64_t firstColumnWhere(Columns columns, double hint, Reached reached)
{
    if (columns.to <= columns.from)
        return columns.to;
    std::int64_t start = columns.from;
    if (std::isfinite(hint))
        start = std::int64_t(std::clamp(hint, double(columns.from), double(columns.to - 1)));
    std::int64_t low;  // every column before it is not reached
    std::int64_t high; // reached, or columns.to
    if (reached(start)) {
        high = start;
        low = columns.from;
        for (std::int64_t step = 1;; step *= 2) {
            const std::int64_t probe = high - step;
            if (probe < columns.from)
                break;
            if (!reached(probe)) {
                low = probe + 1;
                break;
            }
            high = probe;
        }
    } else {
        low = start + 1;
        high = columns.to;
        for (std::int64_t step = 1;; step *= 2) {
            const std::int64_t probe = low - 1 + step;
            if (probe >= columns.to)
                break;
            if (reached(probe)) {
                high = probe;
                break;
            }
            low = probe + 1;
        }
    }
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (reached(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// The column near which y = i * ty + Y0 passes `level`.
double columnAtLevel(const RowTurn &turn, double level)
{
    return turn.firstColumn - (level - turn.Y0) / turn.ty;
}

double columnAtX(const RowTurn &turn, double x)
{
    return turn.firstColumn - (x - turn.X0) / turn.tx;
}

// Of a row's columns, those with a write on view rows top to bottom - 1
// (`writes`) and, within them, those whose writes all land there and inside
// the view's width (`inside`). y, below and x are each monotone in the
// column (the products and sums of a constant, rounded, are), rising with
// the column where ty (tx) is negative and falling otherwise, so both are
// runs of columns.
struct StripColumns
{
    Columns writes;
    Columns inside;
};

StripColumns stripColumns(const TurnedSourceRow &row, Columns all, int top, int bottom, std::int64_t width)
{
    const RowTurn &turn = row.turn;
    const auto y = [&](std::int64_t k) { return turnedPixel(turn, k).y; };
    const auto below = [&](std::int64_t k) { return turnedPixel(turn, k).below; };
    StripColumns strip{all, all};
    if (row.area.top() < top || row.area.bottom() >= bottom) {
        // Where y passes a level, below passes it one level earlier.
        const double yTop = columnAtLevel(turn, top - 0.5);
        const double yBottom = columnAtLevel(turn, bottom - 0.5);
        const double belowTop = columnAtLevel(turn, top - 1.5);
        const double belowBottom = columnAtLevel(turn, bottom - 1.5);
        if (turn.ty < 0) {
            strip.writes = {firstColumnWhere(all, belowTop, [&](std::int64_t k) { return below(k) >= top; }),
                            firstColumnWhere(all, yBottom, [&](std::int64_t k) { return y(k) >= bottom; })};
            strip.inside = {firstColumnWhere(all, yTop, [&](std::int64_t k) { return y(k) >= top; }),
                            firstColumnWhere(all, belowBottom, [&](std::int64_t k) { return below(k) >= bottom; })};
        } else {
            strip.writes = {firstColumnWhere(all, yBottom, [&](std::int64_t k) { return y(k) < bottom; }),
                            firstColumnWhere(all, belowTop, [&](std::int64_t k) { return below(k) < top; })};
            strip.inside = {firstColumnWhere(all, belowBottom, [&](std::int64_t k) { return below(k) < bottom; }),
                            firstColumnWhere(all, yTop, [&](std::int64_t k) { return y(k) < top; })};
        }
    }
    if (row.area.left() < 0 || row.area.right() >= width) {
        const auto x = [&](std::int64_t k) { return turnedPixel(turn, k).x; };
        const double leftHint = columnAtX(turn, -0.5);
        const double rightHint = columnAtX(turn, double(width) - 0.5);
        Columns across;
        if (turn.tx < 0)
            across = {firstColumnWhere(all, leftHint, [&](std::int64_t k) { return x(k) >= 0; }),
                      firstColumnWhere(all, rightHint, [&](std::int64_t k) { return x(k) >= width; })};
        else
            across = {firstColumnWhere(all, rightHint, [&](std::int64_t k) { return x(k) < width; }),
                      firstColumnWhere(all, leftHint, [&](std::int64_t k) { return x(k) < 0; })};
        strip.inside = {std::max(strip.inside.from, across.from), std::min(strip.inside.to, across.to)};
    }
    // Kept within the writes, and empty at their end when nothing is inside.
    strip.inside.from = std::clamp(strip.inside.from, strip.writes.from, strip.writes.to);
    strip.inside.to = std::clamp(strip.inside.to, strip.inside.from, strip.writes.to);
    if (strip.writes.to < strip.writes.from)
        strip.writes.to = strip.writes.from;
    return strip;
}

} // namespace

TurnedPicture::TurnedPicture(const ViewState &state, SourcePixels source, QSize view)
    : m_source(source)
{
    // The same values for every pixel, so taken once: the row direction is
    // that of Angle + 180, the column direction that of Angle + 270.
    const double rowSin = std::sin(double(state.edgeAngles[2]) * DegreesToRadians);
    const double rowCos = std::cos(double(state.edgeAngles[2]) * DegreesToRadians);
    const double tx = std::sin(double(addDegrees(state.edgeAngles[2], 90)) * DegreesToRadians);
    const double ty = std::cos(double(addDegrees(state.edgeAngles[2], 90)) * DegreesToRadians);

    // i runs from firstColumn down to lastColumn inclusive in steps of -1;
    // every i is a whole or half number, so firstColumn - k is exactly the
    // value repeated subtraction gives.
    const double firstColumn = state.halfWidth - 2;
    const double lastColumn = -state.halfWidth + 2;
    m_columns = {0, firstColumn >= lastColumn ? std::int64_t(std::floor(firstColumn - lastColumn)) + 1 : 0};

    // The row loop's offsets, as the loop makes them; its body runs at
    // least once.
    double r = state.halfHeight - 2;
    m_rows.reserve(std::size_t(std::max(0.0, std::ceil(2 * double(state.halfHeight)))));
    do {
        const RowTurn turn{firstColumn, tx, ty, r * rowSin + state.centreX, r * rowCos + state.centreY};
        m_rows.push_back({turn, turnedRowArea(turn, m_columns)});
        r = r - 1;
    } while (r > -state.halfHeight + 2);

    if (std::int64_t(view.width()) * view.height() * std::int64_t(sizeof(raster::Colour)) > PrefetchFromBytes)
        m_prefetchAhead = std::ptrdiff_t(std::llrint(-PrefetchRowsAhead * rowSin) +
                                         std::llrint(-PrefetchRowsAhead * rowCos) * view.width());
}

std::int64_t TurnedPicture::drawClipped(const TurnedSourceRow &row, std::int64_t sy, Columns columns,
                                        raster::RasterPixels view, int top, int bottom) const
{
    const raster::Colour *source = m_source.row(sy, m_columns.to);
    const bool across = row.area.left() >= 0 && row.area.right() < view.width;
    std::int64_t set = 0;
    for (std::int64_t k = columns.from; k < columns.to; ++k) {
        const raster::Colour colour = source ? source[k] : m_source.colourAt(k, sy);
        if (!raster::isColour(colour))
            continue;
        const TurnedPixel at = turnedPixel(row.turn, k);
        if (!across && std::uint64_t(at.x) >= std::uint64_t(view.width))
            continue;
        if (at.y >= top && at.y < bottom) {
            view.pixels[at.y * view.width + at.x] = colour;
            ++set;
        }
        if (at.below >= top && at.below < bottom) {
            view.pixels[at.below * view.width + at.x] = colour;
            ++set;
        }
    }
    return set;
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
    for (std::size_t sy = 0; sy < m_rows.size(); ++sy) {
        const TurnedSourceRow &row = m_rows[sy];
        for (std::int64_t k = m_columns.from; k < m_columns.to; ++k) {
            if (!raster::isColour(m_source.colourAt(k, std::int64_t(sy))))
                continue;
            const TurnedPixel at = turnedPixel(row.turn, k);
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

    const QRect strip(0, top, int(view.width), bottom - top);
    std::int64_t set = 0;
    for (std::size_t sy = 0; sy < m_rows.size(); ++sy) {
        const TurnedSourceRow &row = m_rows[sy];
        if (row.area.isEmpty() || row.area.bottom() < top || row.area.top() >= bottom)
            continue;
        StripColumns columns = stripColumns(row, m_columns, top, bottom, view.width);
        const raster::Colour *source = m_source.row(std::int64_t(sy), m_columns.to);
        if (!source)
            columns.inside = {columns.writes.to, columns.writes.to};
        // In column order, so that where two writes land on one pixel the
        // later one wins.
        set += drawClipped(row, std::int64_t(sy), {columns.writes.from, columns.inside.from}, view, top, bottom);
        if (columns.inside.from < columns.inside.to)
            set += drawTurnedRow(row.turn, columns.inside, source, view, strip, m_prefetchAhead);
        set += drawClipped(row, std::int64_t(sy), {columns.inside.to, columns.writes.to}, view, top, bottom);
    }
    return set;
}

} // namespace drawing
