#pragma once

#include <cstdint>
#include <vector>

namespace drawing {

// Where the render puts the pixels of one source row: for column k (i =
// firstColumn - k), x = round(i * tx + X0), y = round(i * ty + Y0) and
// below = round((i * ty + Y0) + 1), each rounding to the nearest whole
// pixel with halves to even, applied to the finished double sum. A position
// beyond 32 bits, which lies outside any view, is INT32_MIN.
//
// Every coordinate is monotone in k (rounded products and sums of a
// constant are monotone), so a row's pixels lie within the rectangle
// spanned by its first and last column.
struct TurnedRow
{
    std::vector<std::int32_t> x;
    std::vector<std::int32_t> y;
    std::vector<std::int32_t> below;
};

// Fills `row` with `columns` positions. Two columns at a time where the
// processor allows: the same IEEE operations in the same order, so the
// positions are exactly those of one column at a time.
void turnRow(double firstColumn, std::int64_t columns, double tx, double ty, double X0, double Y0, TurnedRow &row);

// The same, one column at a time: the reference for turnRow().
void turnRowOneByOne(double firstColumn, std::int64_t columns, double tx, double ty, double X0, double Y0,
                     TurnedRow &row);

} // namespace drawing
