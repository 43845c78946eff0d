#include "TurnedRow.h"

#include <algorithm>
#include <climits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#define KELVANE_HAS_AVX2_ROWS 1
#endif

namespace drawing {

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

inline std::int64_t drawColumns(const RowTurn &turn, Columns columns, const raster::Colour *source,
                                raster::Colour *view, std::int64_t viewWidth)
{
    std::int64_t set = 0;
    for (std::int64_t k = columns.from; k < columns.to; ++k) {
        const raster::Colour colour = source[k];
        if (!raster::isColour(colour))
            continue;
        const TurnedPixel at = turnedPixel(turn, k);
        view[at.y * viewWidth + at.x] = colour;
        view[at.below * viewWidth + at.x] = colour;
        set += 2;
    }
    return set;
}

// Looks at each write: drops those outside `rows` or the view's width.
inline std::int64_t drawColumnsWithin(const RowTurn &turn, Columns columns, const raster::Colour *source,
                                      raster::RasterPixels view, ViewRows rows)
{
    std::int64_t set = 0;
    for (std::int64_t k = columns.from; k < columns.to; ++k) {
        const raster::Colour colour = source[k];
        if (!raster::isColour(colour))
            continue;
        const TurnedPixel at = turnedPixel(turn, k);
        if (std::uint64_t(at.x) >= std::uint64_t(view.width))
            continue;
        if (at.y >= rows.top && at.y < rows.bottom) {
            view.pixels[at.y * view.width + at.x] = colour;
            ++set;
        }
        if (at.below >= rows.top && at.below < rows.bottom) {
            view.pixels[at.below * view.width + at.x] = colour;
            ++set;
        }
    }
    return set;
}

#if defined(KELVANE_HAS_AVX2_ROWS)

bool processorHasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

bool processorHasPrefetchw()
{
    static const bool has = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        return __get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx) && (ecx & bit_PRFCHW) != 0;
    }();
    return has;
}

enum class Prefetch { None, ForReading, ForWriting };

// A prefetch never faults, so the address may lie beyond the view; it is
// worked out as a number rather than as a pointer into the raster.
inline const void *addressOf(const raster::Colour *view, std::uint32_t index, std::ptrdiff_t ahead)
{
    return reinterpret_cast<const void *>(std::uintptr_t(view) +
                                          std::uintptr_t((std::ptrdiff_t(index) + ahead) * 4));
}

__attribute__((target("avx2,prfchw"))) inline void prefetchForWriting(const void *address)
{
    __builtin_prefetch(address, 1, 3);
}

__attribute__((target("avx2"))) inline void prefetchForReading(const void *address)
{
    _mm_prefetch(static_cast<const char *>(address), _MM_HINT_T0);
}

// Sets the two pixels of each of four columns, in column order. The indices
// are 32-bit, which the caller has checked is enough for the row's area.
__attribute__((target("avx2"))) inline void setFour(raster::Colour *view, __m128i at, __m128i below,
                                                    __m128i colours)
{
    const std::uint64_t at01 = std::uint64_t(_mm_cvtsi128_si64(at));
    const std::uint64_t at23 = std::uint64_t(_mm_extract_epi64(at, 1));
    const std::uint64_t below01 = std::uint64_t(_mm_cvtsi128_si64(below));
    const std::uint64_t below23 = std::uint64_t(_mm_extract_epi64(below, 1));
    const std::uint64_t colours01 = std::uint64_t(_mm_cvtsi128_si64(colours));
    const std::uint64_t colours23 = std::uint64_t(_mm_extract_epi64(colours, 1));
    view[std::uint32_t(at01)] = raster::Colour(colours01);
    view[std::uint32_t(below01)] = raster::Colour(colours01);
    view[at01 >> 32] = raster::Colour(colours01 >> 32);
    view[below01 >> 32] = raster::Colour(colours01 >> 32);
    view[std::uint32_t(at23)] = raster::Colour(colours23);
    view[std::uint32_t(below23)] = raster::Colour(colours23);
    view[at23 >> 32] = raster::Colour(colours23 >> 32);
    view[below23 >> 32] = raster::Colour(colours23 >> 32);
}

// Eight columns a step: the positions as doubles in two registers of four,
// rounded by vcvtpd2dq (to nearest, halves to even, the default mode that
// roundToPixel() uses too; every position inside `inside` is inside the
// view, so it fits), turned into 32-bit indices (the caller has checked
// that the rows allow it) and taken to general registers; the eight colours
// are read as two 16-byte loads, checked and stored from registers, in
// column order. A step that meets a value that is not a colour (rare) goes
// one column at a time. The columns before and after `inside` (a few at
// each edge of a strip) go one at a time, each write looked at. The prfchw target only lets the write
// prefetch be the processor's own instruction (with it __builtin_prefetch
// for writing is prefetchw); the other variants use no instruction it adds.
template <Prefetch prefetch>
__attribute__((target("avx2,prfchw"))) std::int64_t drawEightAtATime(const RowTurn &turn, Columns columns,
                                                                     Columns inside, const raster::Colour *source,
                                                                     raster::RasterPixels view, ViewRows rows,
                                                                     std::ptrdiff_t prefetchAhead)
{
    std::int64_t set = drawColumnsWithin(turn, {columns.from, inside.from}, source, view, rows);
    std::int64_t k = inside.from;

    raster::Colour *pixels = view.pixels;
    const std::int64_t viewWidth = view.width;
    const __m256d first = _mm256_set1_pd(turn.firstColumn);
    const __m256d alongX = _mm256_set1_pd(turn.tx);
    const __m256d alongY = _mm256_set1_pd(turn.ty);
    const __m256d originX = _mm256_set1_pd(turn.X0);
    const __m256d originY = _mm256_set1_pd(turn.Y0);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d four = _mm256_set1_pd(4.0);
    const __m128i width = _mm_set1_epi32(int(viewWidth));
    const __m128i notColour = _mm_set1_epi32(int(~raster::ColourMask));
    const std::int64_t to = inside.to;
    __m256d k0123 = _mm256_add_pd(_mm256_set1_pd(double(k)), _mm256_set_pd(3.0, 2.0, 1.0, 0.0));
    for (; k + 8 <= to; k += 8) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + k));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + k + 4));
        if (!_mm_testz_si128(_mm_or_si128(low, high), notColour)) [[unlikely]] {
            set += drawColumns(turn, {k, k + 8}, source, pixels, viewWidth);
            k0123 = _mm256_add_pd(k0123, _mm256_add_pd(four, four));
            continue;
        }
        const __m256d iLow = _mm256_sub_pd(first, k0123);
        const __m256d iHigh = _mm256_sub_pd(first, _mm256_add_pd(k0123, four));
        k0123 = _mm256_add_pd(k0123, _mm256_add_pd(four, four));
        const __m256d yLow = _mm256_add_pd(_mm256_mul_pd(iLow, alongY), originY);
        const __m128i xLow = _mm256_cvtpd_epi32(_mm256_add_pd(_mm256_mul_pd(iLow, alongX), originX));
        const __m128i atLow = _mm_add_epi32(_mm_mullo_epi32(_mm256_cvtpd_epi32(yLow), width), xLow);
        const __m128i belowLow =
            _mm_add_epi32(_mm_mullo_epi32(_mm256_cvtpd_epi32(_mm256_add_pd(yLow, one)), width), xLow);
        const __m256d yHigh = _mm256_add_pd(_mm256_mul_pd(iHigh, alongY), originY);
        const __m128i xHigh = _mm256_cvtpd_epi32(_mm256_add_pd(_mm256_mul_pd(iHigh, alongX), originX));
        const __m128i atHigh = _mm_add_epi32(_mm_mullo_epi32(_mm256_cvtpd_epi32(yHigh), width), xHigh);
        const __m128i belowHigh =
            _mm_add_epi32(_mm_mullo_epi32(_mm256_cvtpd_epi32(_mm256_add_pd(yHigh, one)), width), xHigh);
        if constexpr (prefetch == Prefetch::ForWriting) {
            prefetchForWriting(addressOf(pixels, std::uint32_t(_mm_cvtsi128_si32(atLow)), prefetchAhead));
            prefetchForWriting(addressOf(pixels, std::uint32_t(_mm_cvtsi128_si32(atHigh)), prefetchAhead));
        } else if constexpr (prefetch == Prefetch::ForReading) {
            prefetchForReading(addressOf(pixels, std::uint32_t(_mm_cvtsi128_si32(atLow)), prefetchAhead));
            prefetchForReading(addressOf(pixels, std::uint32_t(_mm_cvtsi128_si32(atHigh)), prefetchAhead));
        }
        setFour(pixels, atLow, belowLow, low);
        setFour(pixels, atHigh, belowHigh, high);
        set += 16;
    }
    // The last columns inside, fewer than a step, and those after them.
    // Inline: a call here, once per row, measured far slower than the
    // columns it draws.
    set += drawColumns(turn, {k, to}, source, pixels, viewWidth);
    return set + drawColumnsWithin(turn, {to, columns.to}, source, view, rows);
}

#endif

} // namespace

std::int64_t drawTurnedRowOneByOne(const RowTurn &turn, Columns columns, const raster::Colour *source,
                                   raster::RasterPixels view)
{
    return drawColumns(turn, columns, source, view.pixels, view.width);
}

std::int64_t drawTurnedRowWithin(const RowTurn &turn, Columns columns, Columns inside,
                                 const raster::Colour *source, raster::RasterPixels view, ViewRows rows,
                                 std::ptrdiff_t prefetchAhead)
{
    if (columns.to <= columns.from || rows.bottom <= rows.top)
        return 0;
#if defined(KELVANE_HAS_AVX2_ROWS)
    if (processorHasAvx2() && std::int64_t(rows.bottom) * view.width <= INT32_MAX) {
        if (prefetchAhead == 0)
            return drawEightAtATime<Prefetch::None>(turn, columns, inside, source, view, rows, 0);
        if (processorHasPrefetchw())
            return drawEightAtATime<Prefetch::ForWriting>(turn, columns, inside, source, view, rows, prefetchAhead);
        return drawEightAtATime<Prefetch::ForReading>(turn, columns, inside, source, view, rows, prefetchAhead);
    }
#else
    (void)inside;
    (void)prefetchAhead;
#endif
    return drawColumnsWithin(turn, columns, source, view, rows);
}

std::int64_t drawTurnedRow(const RowTurn &turn, Columns columns, const raster::Colour *source,
                           raster::RasterPixels view, const QRect &area, std::ptrdiff_t prefetchAhead)
{
    return drawTurnedRowWithin(turn, columns, columns, source, view, {area.top(), area.bottom() + 1}, prefetchAhead);
}

} // namespace drawing
