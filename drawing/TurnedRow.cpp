#include "TurnedRow.h"

#include "PixelRounding.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace drawing {

namespace {

std::int32_t toPosition(double value)
{
    const std::int64_t rounded = roundToPixel(value);
    return rounded >= INT32_MIN && rounded <= INT32_MAX ? std::int32_t(rounded) : INT32_MIN;
}

void turnColumns(double firstColumn, std::int64_t from, std::int64_t to, double tx, double ty, double X0, double Y0,
                 TurnedRow &row)
{
    for (std::int64_t k = from; k < to; ++k) {
        const double i = firstColumn - double(k);
        row.x[std::size_t(k)] = toPosition(i * tx + X0);
        row.y[std::size_t(k)] = toPosition(i * ty + Y0);
        row.below[std::size_t(k)] = toPosition((i * ty + Y0) + 1);
    }
}

void resize(TurnedRow &row, std::int64_t columns)
{
    row.x.resize(std::size_t(columns));
    row.y.resize(std::size_t(columns));
    row.below.resize(std::size_t(columns));
}

} // namespace

void turnRowOneByOne(double firstColumn, std::int64_t columns, double tx, double ty, double X0, double Y0,
                     TurnedRow &row)
{
    resize(row, columns);
    turnColumns(firstColumn, 0, columns, tx, ty, X0, Y0, row);
}

void turnRow(double firstColumn, std::int64_t columns, double tx, double ty, double X0, double Y0, TurnedRow &row)
{
    resize(row, columns);
    std::int64_t k = 0;
#if defined(__SSE2__)
    // cvtpd2dq rounds by the current mode, to nearest with halves to even,
    // and gives INT32_MIN beyond 32 bits, as toPosition() does.
    const __m128d first = _mm_set1_pd(firstColumn);
    const __m128d alongX = _mm_set1_pd(tx);
    const __m128d alongY = _mm_set1_pd(ty);
    const __m128d originX = _mm_set1_pd(X0);
    const __m128d originY = _mm_set1_pd(Y0);
    const __m128d one = _mm_set1_pd(1.0);
    for (; k + 2 <= columns; k += 2) {
        const __m128d i = _mm_sub_pd(first, _mm_set_pd(double(k + 1), double(k)));
        const __m128d y = _mm_add_pd(_mm_mul_pd(i, alongY), originY);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(&row.x[std::size_t(k)]),
                         _mm_cvtpd_epi32(_mm_add_pd(_mm_mul_pd(i, alongX), originX)));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(&row.y[std::size_t(k)]), _mm_cvtpd_epi32(y));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(&row.below[std::size_t(k)]), _mm_cvtpd_epi32(_mm_add_pd(y, one)));
    }
#endif
    turnColumns(firstColumn, k, columns, tx, ty, X0, Y0, row);
}

} // namespace drawing
