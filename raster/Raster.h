#pragma once

#include "Colour.h"
#include "PixelAllocator.h"

#include <QRect>
#include <QSharedData>

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace raster {

// A rectangle of pixels, row by row from the top-left, each a Colour.
// Coordinates are pixels with x to the right and y downwards.
//
// Copies share their pixels until one of them is written: every non-const
// access to the pixels (data(), row(), setPixel(), the drawing operations)
// first gives that raster pixels of its own. A pointer taken from data() or
// row() stays valid while the raster is neither assigned nor destroyed, but
// a copy made while it is held shares the pixels written through it.
//
// pixel() and setPixel() do not clip: callers pass a position inside the
// raster (checked by assertions in debug builds). The rectangle operations
// clip to the raster themselves.
class Raster
{
public:
    Raster() = default;
    Raster(int width, int height, Colour fill = Black);

    // A raster whose pixels are left as they were allocated: for one that is
    // written whole next, or whose memory already holds its pixels (see
    // placeNextPixelsIn()).
    static Raster uninitialised(int width, int height);

    int width() const { return int(m_width); }
    int height() const { return int(m_height); }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    QRect rect() const { return QRect(0, 0, width(), height()); }

    bool contains(std::int64_t x, std::int64_t y) const
    {
        return std::uint64_t(x) < std::uint64_t(m_width) && std::uint64_t(y) < std::uint64_t(m_height);
    }

    Colour pixel(std::ptrdiff_t x, std::ptrdiff_t y) const
    {
        assert(contains(x, y));
        return constData()[std::size_t(y * m_width + x)];
    }

    void setPixel(std::ptrdiff_t x, std::ptrdiff_t y, Colour colour)
    {
        assert(contains(x, y));
        data()[std::size_t(y * m_width + x)] = colour;
    }

    Colour *data()
    {
        detach();
        return m_pixels ? m_pixels->values.data() : nullptr;
    }
    const Colour *constData() const { return m_pixels ? m_pixels->values.data() : nullptr; }

    Colour *row(int y)
    {
        assert(y >= 0 && y < m_height);
        return data() + std::size_t(y) * std::size_t(m_width);
    }
    const Colour *row(int y) const
    {
        assert(y >= 0 && y < m_height);
        return constData() + std::size_t(y) * std::size_t(m_width);
    }

    // Whether both rasters hold the same pixels in memory, not only equal ones.
    bool sharesPixelsWith(const Raster &other) const { return m_pixels && m_pixels == other.m_pixels; }

    void fill(Colour colour);
    void fillRect(const QRect &area, Colour colour);

    // Copies the part of `source`'s rectangle `sourceArea` that lies inside
    // both rasters, so that the top-left of `sourceArea` lands on
    // `destination`. Pixels of this raster outside the copied part keep their
    // colour. `source` may be this raster.
    void copyFrom(const Raster &source, const QRect &sourceArea, QPoint destination);

    // Copies the common part of both rasters, anchored at the top-left.
    void copyFrom(const Raster &source) { copyFrom(source, source.rect(), QPoint(0, 0)); }

    // A raster of `area`'s size holding that part of this one (black where
    // it lies outside).
    Raster copied(const QRect &area) const
    {
        Raster part(area.width(), area.height());
        part.copyFrom(*this, area, QPoint(0, 0));
        return part;
    }

    bool operator==(const Raster &other) const;

private:
    struct Uninitialised
    {
    };
    Raster(int width, int height, Uninitialised);

    struct Pixels : QSharedData
    {
        explicit Pixels(std::size_t count) : values(count) {}
        std::vector<Colour, PixelAllocator<Colour>> values;
    };

    std::size_t pixelCount() const { return std::size_t(m_width * m_height); }
    // Gives this raster pixels of its own if it shares them. The acquire
    // load orders this raster's writes after another raster's last reads of
    // the pixels, when that raster has just let go of them on another thread.
    void detach()
    {
        if (m_pixels && m_pixels->ref.loadAcquire() != 1)
            m_pixels.detach();
    }

    // Not int: a pixel is a 32-bit unsigned word, and the sizes must not be
    // words that a pixel store might alias, or every store in a drawing loop
    // would force them to be read again.
    std::ptrdiff_t m_width = 0;
    std::ptrdiff_t m_height = 0;
    // None for an empty raster.
    QExplicitlySharedDataPointer<Pixels> m_pixels;
};

} // namespace raster
