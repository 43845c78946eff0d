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
// Held by rows: each row of the image has a small block of its own for the
// first few pixels in it, so that a steep line, which goes row after row,
// reads blocks that lie one after another in memory and stay in the cache.
// The pixels a block has no room for, and those of rows beyond any image,
// go into an open-addressing hash set. Blocks and slots carry the
// generation they were filled in: clearing the set, as every render does,
// starts a new generation and frees nothing.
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
    // toggle() and remove() of each pixel in turn, the rows of the pixels
    // ahead asked for while one is looked up.
    // toggleEach() appends to `added`, unless null, for each pixel, 1 where
    // it was put in and 0 where it was taken out.
    void toggleEach(std::span<const QPoint> pixels, std::vector<std::uint8_t> *added);
    void removeEach(std::span<const QPoint> pixels);
    bool contains(int x, int y) const;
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
        for (std::size_t y = 0; y < m_rows.size(); ++y) {
            const Row &row = m_rows[y];
            if (row.generation == m_generation)
                for (std::uint32_t i = 0; i < row.count; ++i)
                    visit(QPoint(row.xs[i], int(y)));
        }
        forEachSpilled(visit);
    }

private:
    // The first pixels of a row, while its generation is the set's.
    struct Row
    {
        std::uint32_t generation = 0;
        std::uint32_t count = 0;
        // Some of the row's pixels are in the hash set.
        bool spilled = false;
        std::int32_t xs[5] = {};
    };
    static constexpr std::uint32_t PixelsInARow = 5;
    // Rows from here on, and negative ones, are held in the hash set only:
    // the blocks of the rows below take at most 4 MB.
    static constexpr int RowsHeld = 1 << 17;

    struct Slot
    {
        std::uint64_t key = 0;
        // The slot holds `key` while this is the set's generation.
        std::uint32_t generation = 0;
    };
    static constexpr std::size_t NotFound = ~std::size_t(0);

    template <class Visit> void forEachSpilled(Visit visit) const
    {
        if (m_spilled == 0)
            return;
        for (const Slot &slot : m_slots)
            if (slot.generation == m_generation)
                visit(QPoint(int(std::uint32_t(slot.key)), int(slot.key >> 32)));
    }
    static bool rowHeld(int y) { return y >= 0 && y < RowsHeld; }
    // The live row `y`, made live and empty if it was not; y is held.
    Row &liveRow(int y);
    // Adds the pixel if it is not held.
    void add(int x, int y);
    // Runs `each` on every pixel, the rows of those a few ahead prefetched.
    template <class Each> void forEachPrefetched(std::span<const QPoint> pixels, Each each);

    static std::uint64_t key(int x, int y) { return std::uint64_t(std::uint32_t(y)) << 32 | std::uint32_t(x); }
    std::size_t home(std::uint64_t key) const;
    bool live(std::size_t slot) const { return m_slots[slot].generation == m_generation; }
    std::size_t find(std::uint64_t key) const;
    void insert(std::uint64_t key);
    void eraseSlot(std::size_t slot);
    void grow();
    // The pixels held, in no order.
    std::vector<std::uint64_t> keys() const;

    // One block for each row up to the highest held so far.
    std::vector<Row> m_rows;
    // A power of two long, or empty; at most half full.
    std::vector<Slot> m_slots;
    std::uint32_t m_generation = 1;
    // The pixels held in all, and those of them in the hash set.
    std::size_t m_count = 0;
    std::size_t m_spilled = 0;
};

} // namespace platform
