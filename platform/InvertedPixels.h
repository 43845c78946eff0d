#pragma once

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <unordered_set>

namespace platform {

// The pixels of an image that inverting lines left inverted: each inversion
// of a pixel adds it, a second one takes it out again. An outline drawn and
// erased in Invert mode leaves none. Only the few pixels a line touches are
// held, never one per pixel of the image.
class InvertedPixels
{
public:
    void toggle(int x, int y);
    void remove(int x, int y) { m_pixels.erase(key(x, y)); }
    bool contains(int x, int y) const { return m_pixels.count(key(x, y)) != 0; }
    bool isEmpty() const { return m_pixels.empty(); }
    void clear() { m_pixels.clear(); }

    // Keeps only the pixels inside `area`.
    void keepWithin(const QRect &area);
    // Replaces the pixels inside `area` with those of `other` there.
    void replaceWithin(const QRect &area, const InvertedPixels &other);

    template <class Visit> void forEach(Visit visit) const
    {
        for (const std::uint64_t pixel : m_pixels)
            visit(QPoint(int(std::uint32_t(pixel)), int(pixel >> 32)));
    }

private:
    static std::uint64_t key(int x, int y) { return std::uint64_t(std::uint32_t(y)) << 32 | std::uint32_t(x); }

    std::unordered_set<std::uint64_t> m_pixels;
};

} // namespace platform
