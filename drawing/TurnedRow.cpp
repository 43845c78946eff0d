#include "TurnedRow.h"

#include "platform/PixelRounding.h"

#include <algorithm>
#include <climits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KELVANE_HAS_AVX2_ROWS 1
#endif

namespace drawing {

using platform::roundToPixel;

TurnedPixel turnedPixel(const RowTurn &turn, std::int64_t k)
{
    const double i = turn.firstColumn - double(k);
    const double y = i * turn.ty + turn.Y0;
    return {roundToPixel(i * turn.tx + turn.X0), roundToPixel(y), roundToPixel(y + 1)};
}

QRect turnedRowArea(const RowTurn &turn, Columns columns)
{
    if (columns.to <= columns.from)
        return QRect();
    const TurnedPixel first = turnedPixel(turn, columns.from);
    const TurnedPixel last = turnedPixel(turn, columns.to - 1);
    const auto near = [](std::int64_t position) { return int(std::clamp<std::int64_t>(position, -1, 1 << 30)); };
    return QRect(QPoint(near(std::min(first.x, last.x)), near(std::min(first.y, last.y))),
                 QPoint(near(std::max(first.x, last.x)), near(std::max(first.below, last.below))));
}

namespace {

std::int64_t drawColumns(const RowTurn &turn, Columns columns, const platform::Colour *source,
                         platform::Colour *view, std::int64_t viewWidth)
{
    std::int64_t set = 0;
    for (std::int64_t k = columns.from; k < columns.to; ++k) {
        const platform::Colour colour = source[k];
        if (!platform::isColour(colour))
            continue;
        const TurnedPixel at = turnedPixel(turn, k);
        view[at.y * viewWidth + at.x] = colour;
        view[at.below * viewWidth + at.x] = colour;
        set += 2;
    }
    return set;
}

#if defined(KELVANE_HAS_AVX2_ROWS)

bool processorHasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Sets the two pixels of each of four columns, in column order. The indices
// are 32-bit, which the caller has checked is enough for the row's area.
__attribute__((target("avx2"))) inline void setFour(platform::Colour *view, __m128i at, __m128i below,
                                                    __m128i colours)
{
    const std::uint64_t at01 = std::uint64_t(_mm_cvtsi128_si64(at));
    const std::uint64_t at23 = std::uint64_t(_mm_extract_epi64(at, 1));
    const std::uint64_t below01 = std::uint64_t(_mm_cvtsi128_si64(below));
    const std::uint64_t below23 = std::uint64_t(_mm_extract_epi64(below, 1));
    const std::uint64_t colours01 = std::uint64_t(_mm_cvtsi128_si64(colours));
    const std::uint64_t colours23 = std::uint64_t(_mm_extract_epi64(colours, 1));
    view[std::uint32_t(at01)] = platform::Colour(colours01);
    view[std::uint32_t(below01)] = platform::Colour(colours01);
    view[at01 >> 32] = platform::Colour(colours01 >> 32);
    view[below01 >> 32] = platform::Colour(colours01 >> 32);
    view[std::uint32_t(at23)] = platform::Colour(colours23);
    view[std::uint32_t(below23)] = platform::Colour(colours23);
    view[at23 >> 32] = platform::Colour(colours23 >> 32);
    view[below23 >> 32] = platform::Colour(colours23 >> 32);
}

// vcvtpd2dq rounds by the current mode, to nearest with halves to even, as
// roundToPixel() does; every position is inside the view, so it fits. From
// the first four columns with a value that is not a colour (rare), the row
// goes on one column at a time.
__attribute__((target("avx2"))) std::int64_t drawFourAtATime(const RowTurn &turn, Columns columns,
                                                             const platform::Colour *source, platform::Colour *view,
                                                             std::int64_t viewWidth)
{
    const __m256d first = _mm256_set1_pd(turn.firstColumn);
    const __m256d alongX = _mm256_set1_pd(turn.tx);
    const __m256d alongY = _mm256_set1_pd(turn.ty);
    const __m256d originX = _mm256_set1_pd(turn.X0);
    const __m256d originY = _mm256_set1_pd(turn.Y0);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d four = _mm256_set1_pd(4.0);
    const __m128i width = _mm_set1_epi32(int(viewWidth));
    const __m128i notColour = _mm_set1_epi32(int(~platform::ColourMask));
    const std::int64_t to = columns.to;
    std::int64_t k = columns.from;
    __m256d k0123 = _mm256_add_pd(_mm256_set1_pd(double(k)), _mm256_set_pd(3.0, 2.0, 1.0, 0.0));
    for (; k + 4 <= to; k += 4) {
        const __m128i colours = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + k));
        if (!_mm_testz_si128(colours, notColour))
            break;
        const __m256d i = _mm256_sub_pd(first, k0123);
        k0123 = _mm256_add_pd(k0123, four);
        const __m256d y = _mm256_add_pd(_mm256_mul_pd(i, alongY), originY);
        const __m128i x = _mm256_cvtpd_epi32(_mm256_add_pd(_mm256_mul_pd(i, alongX), originX));
        const __m128i at = _mm_add_epi32(_mm_mullo_epi32(_mm256_cvtpd_epi32(y), width), x);
        const __m128i below = _mm_add_epi32(_mm_mullo_epi32(_mm256_cvtpd_epi32(_mm256_add_pd(y, one)), width), x);
        setFour(view, at, below, colours);
    }
    return 2 * (k - columns.from) + drawColumns(turn, {k, to}, source, view, viewWidth);
}

#endif

} // namespace

std::int64_t drawTurnedRowOneByOne(const RowTurn &turn, Columns columns, const platform::Colour *source,
                                   platform::RasterPixels view)
{
    return drawColumns(turn, columns, source, view.pixels, view.width);
}

std::int64_t drawTurnedRow(const RowTurn &turn, Columns columns, const platform::Colour *source,
                           platform::RasterPixels view, const QRect &area)
{
#if defined(KELVANE_HAS_AVX2_ROWS)
    if (processorHasAvx2() && (std::int64_t(area.bottom()) + 1) * view.width <= INT32_MAX)
        return drawFourAtATime(turn, columns, source, view.pixels, view.width);
#else
    (void)area;
#endif
    return drawTurnedRowOneByOne(turn, columns, source, view);
}

} // namespace drawing
