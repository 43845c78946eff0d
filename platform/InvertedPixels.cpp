/*
 * Holds a set of pixels packed into 64-bit keys, toggled singly and trimmed or merged by
 * rectangle.
 */
#include "InvertedPixels.h"

namespace platform {

void InvertedPixels::toggle(int x, int y)
{
    // A failed insert yields the existing entry, so the second inversion erases it without another
    // lookup.
    const auto [at, added] = m_pixels.insert(key(x, y));
    if (!added)
        m_pixels.erase(at);
}

void InvertedPixels::keepWithin(const QRect &area)
{
    std::erase_if(m_pixels, [&](std::uint64_t pixel) {
        // Pixel (3, 2) has key 0x200000003: x in the low half, y in the high.
        return !area.contains(int(std::uint32_t(pixel)), int(pixel >> 32));
    });
}

void InvertedPixels::replaceWithin(const QRect &area, const InvertedPixels &other)
{
    std::erase_if(m_pixels, [&](std::uint64_t pixel) {
        return area.contains(int(std::uint32_t(pixel)), int(pixel >> 32));
    });
    other.forEach([&](QPoint p) {
        if (area.contains(p))
            m_pixels.insert(key(p.x(), p.y()));
    });
}

} // namespace platform
