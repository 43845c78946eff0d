#include "Raster.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster {


Raster::Raster(int width, int height, Uninitialised)
    : m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
{
    if (pixelCount() > 0)
        m_pixels = new Pixels(pixelCount());
}

Raster Raster::uninitialised(int width, int height)
{
    return Raster(width, height, Uninitialised{});
}

namespace {

// Emptying a large view is a noticeable part of a render, and at the
// optimisation level the project uses a plain loop over pixels stays one
// pixel per store: black, the usual background, goes through memset, any
// other colour sixteen bytes per store.
void fillPixels(Colour *pixels, std::size_t count, Colour colour)
{
    if (colour == Black) {
        std::memset(pixels, 0, count * sizeof(Colour));
        return;
    }
    std::size_t filled = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(int(colour));
    for (; filled + 4 <= count; filled += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(pixels + filled), four);
#endif
    std::fill(pixels + filled, pixels + count, colour);
}

} // namespace

Raster::Raster(int width, int height, Colour fill)
    : m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
{
    // Filled in one pass of wide stores, not a value constructed per pixel.
    if (pixelCount() > 0) {
        const bool readsAsZero = fill == Black && nextPixelsReadAsZero(pixelCount() * sizeof(Colour));
        m_pixels = new Pixels(pixelCount());
        if (!readsAsZero)
            fillPixels(m_pixels->values.data(), pixelCount(), fill);
    }
}

bool Raster::operator==(const Raster &other) const
{
    if (m_width != other.m_width || m_height != other.m_height)
        return false;
    return m_pixels == other.m_pixels || std::equal(constData(), constData() + pixelCount(), other.constData());
}

void Raster::fill(Colour colour)
{
    if (!m_pixels)
        return;
    // Every pixel is written: shared pixels are left to the other rasters
    // rather than copied first.
    if (m_pixels->ref.loadAcquire() != 1)
        m_pixels = new Pixels(pixelCount());
    fillPixels(m_pixels->values.data(), pixelCount(), colour);
}

void Raster::fillRect(const QRect &area, Colour colour)
{
    const QRect clipped = area & rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        fillPixels(row(y) + clipped.left(), std::size_t(clipped.width()), colour);
}

void Raster::copyFrom(const Raster &source, const QRect &sourceArea, QPoint destination)
{
    // Clip against the source, then move into destination space and clip
    // against this raster, then move the result back.
    const QRect fromSource = sourceArea & source.rect();
    if (fromSource.isEmpty())
        return;
    const QPoint shift = destination - sourceArea.topLeft();
    const QRect target = fromSource.translated(shift) & rect();
    if (target.isEmpty())
        return;
    const QRect from = target.translated(-shift);

    const std::size_t rowBytes = std::size_t(target.width()) * sizeof(Colour);
    const auto copyRow = [&](int y) {
        std::memmove(row(target.top() + y) + target.left(), source.row(from.top() + y) + from.left(), rowBytes);
    };
    // Within one raster, copy rows in the order that never reads a row that
    // was already overwritten.
    if (&source == this && target.top() > from.top()) {
        for (int y = target.height() - 1; y >= 0; --y)
            copyRow(y);
    } else {
        for (int y = 0; y < target.height(); ++y)
            copyRow(y);
    }
}

} // namespace raster
