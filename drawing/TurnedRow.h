#pragma once

#include "raster/Colour.h"
#include "raster/PixelRounding.h"
#include "raster/RasterPixels.h"

#include <QRect>

#include <cstdint>

namespace drawing {

// One source row of the render and where it turns to: column k (i =
// firstColumn - k) goes to x = round(i * tx + X0), y = round(i * ty + Y0)
// and once more to below = round((i * ty + Y0) + 1), each rounding to the
// nearest whole pixel with halves to even, applied to the finished double
// sum.
struct RowTurn
{
    double firstColumn;
    double tx;
    double ty;
    double X0;
    double Y0;
};

struct TurnedPixel
{
    std::int64_t x;
    std::int64_t y;
    std::int64_t below;
};

// The positions of column k. Positions far beyond any view come out as
// whatever the rounding gives there; they only need to lie outside.
inline TurnedPixel turnedPixel(const RowTurn &turn, std::int64_t k)
{
    const double i = turn.firstColumn - double(k);
    const double y = i * turn.ty + turn.Y0;
    return {raster::roundToPixel(i * turn.tx + turn.X0), raster::roundToPixel(y), raster::roundToPixel(y + 1)};
}

// The columns from up to but not including to.
struct Columns
{
    std::int64_t from;
    std::int64_t to;
};

// The rectangle spanned by the positions of the first and last of
// `columns` (x from either end, y to below). Every coordinate is monotone in
// k (rounded products and sums of a constant are monotone), so it holds all
// of them. Far-off coordinates are held at -1 or 2^30, outside any view, so
// that the rectangle stays valid. Empty for no columns.
QRect turnedRowArea(const RowTurn &turn, Columns columns);

// Draws `columns` of a row where they lie wholly inside `area`, itself
// inside `view`: sets source[k] at (x, y) and then at (x, below) for each
// column in order, so that a later write wins where two land on one pixel,
// exactly as a pair of SetPixel calls per column would, and skips a value
// that is not a colour, as SetPixel drops it. `source` is the row from
// column 0. Returns the number of pixels set.
//
// Eight columns at a time where the processor has AVX2: the same IEEE
// operations in the same order, rounded by the same instruction's rule.
// With `prefetchAhead` not 0, each step also asks the cache for the pixels
// that many pixels on from where it writes (where a later row will write),
// for writing where the processor can (prefetchw), else for reading; that
// pays only for views far larger than the caches.
std::int64_t drawTurnedRow(const RowTurn &turn, Columns columns, const raster::Colour *source,
                           raster::RasterPixels view, const QRect &area, std::ptrdiff_t prefetchAhead = 0);

// The same, one column at a time: the reference for drawTurnedRow().
std::int64_t drawTurnedRowOneByOne(const RowTurn &turn, Columns columns, const raster::Colour *source,
                                   raster::RasterPixels view);

// View rows from `top` up to but not including `bottom`, the whole width of
// the view: the part of the view a strip draws.
struct ViewRows
{
    int top;
    int bottom;
};

// Draws those writes of `columns` that land on `rows` of `view` (and within
// its width), in the order drawTurnedRow() makes them, and drops the rest;
// `rows` lie inside the view. `inside`, within `columns`, are columns all of
// whose writes land there: drawn without looking. `source` is the row from
// column 0, and holds every column of `columns`. Returns the number of
// pixels set.
//
// Eight columns at a time where the processor has AVX2 within `inside`, as
// drawTurnedRow(); the columns either side one at a time.
std::int64_t drawTurnedRowWithin(const RowTurn &turn, Columns columns, Columns inside,
                                 const raster::Colour *source, raster::RasterPixels view, ViewRows rows,
                                 std::ptrdiff_t prefetchAhead = 0);

} // namespace drawing
