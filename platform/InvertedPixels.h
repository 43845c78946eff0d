#pragma once

#include <QPoint>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// The pixels of an image that inverting lines left inverted: each inversion
// of a pixel adds it, a second one takes it out again. An outline drawn and
// erased in Invert mode leaves none. Only the few pixels a line touches are
// held, never one per pixel of the image.
//
// An open-addressing hash set whose slots carry the generation they were
// filled in: clearing it, as every render does, starts a new generation and
// frees nothing, and the table keeps its size for the next outline.
class InvertedPixels
{
public:
    InvertedPixels() = default;
    InvertedPixels(const InvertedPixels &other);
    InvertedPixels &operator=(const InvertedPixels &other);
    // A set moved from is empty.
    InvertedPixels(InvertedPixels &&other) noexcept;
    InvertedPixels &operator=(InvertedPixels &&other) noexcept;

    // Returns true where the pixel was put in, false where taken out.
    bool toggle(int x, int y);
    void remove(int x, int y);
    // toggle() and remove() of each pixel in turn, the table's slots for
    // the pixels ahead asked for while one is looked up: a line's pixels
    // lie far apart in the table.
    // toggleEach() appends to `added`, unless null, for each pixel, 1 where
    // it was put in and 0 where it was taken out.
    void toggleEach(std::span<const QPoint> pixels, std::vector<std::uint8_t> *added);
    void removeEach(std::span<const QPoint> pixels);
    bool contains(int x, int y) const { return find(key(x, y)) != NotFound; }
    bool isEmpty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }
    void clear();

    // Keeps only the pixels inside `area`.
    void keepWithin(const QRect &area);
    // Replaces the pixels inside `area` with those of `other` there.
    void replaceWithin(const QRect &area, const InvertedPixels &other);

    template <class Visit> void forEach(Visit visit) const
    {
        if (m_count == 0)
            return;
        for (const Slot &slot : m_slots)
            if (slot.generation == m_generation)
                visit(QPoint(int(std::uint32_t(slot.key)), int(slot.key >> 32)));
    }

private:
    struct Slot
    {
        std::uint64_t key = 0;
        // The slot holds `key` while this is the set's generation.
        std::uint32_t generation = 0;
    };
    static constexpr std::size_t NotFound = ~std::size_t(0);

    static std::uint64_t key(int x, int y) { return std::uint64_t(std::uint32_t(y)) << 32 | std::uint32_t(x); }
    std::size_t home(std::uint64_t key) const;
    bool live(std::size_t slot) const { return m_slots[slot].generation == m_generation; }
    std::size_t find(std::uint64_t key) const;
    void insert(std::uint64_t key);
    void eraseSlot(std::size_t slot);
    void grow();
    // Grows the table until `more` pixels may be added without growing.
    void reserveFor(std::size_t more);
    // Runs `each` on every pixel, the slots of those a few ahead prefetched.
    template <class Each> void forEachPrefetched(std::span<const QPoint> pixels, Each each);
    // The pixels held, in no order.
    std::vector<std::uint64_t> keys() const;

    // A power of two long, or empty; at most half full.
    std::vector<Slot> m_slots;
    std::uint32_t m_generation = 1;
    std::size_t m_count = 0;
};

} // namespace platform
