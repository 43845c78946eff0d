/*
 * Keeps a set of pixels in which a second toggle undoes the first. A pixel goes into its row's
 * block while that has room and nothing of the row has spilled, otherwise into the hash table, so
 * it is held in one place at a time. toggle() does this work for add(), remove() and the bulk
 * calls. Blocks and slots count as filled only where their generation equals m_generation, so
 * clear() usually just raises that number; it is never 0, which marks them empty.
 */
#include "InvertedPixels.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace platform {

InvertedPixels::InvertedPixels(const InvertedPixels &other)
{
    *this = other;
}

// An empty set is copied by clearing, which keeps this one's table.
InvertedPixels &InvertedPixels::operator=(const InvertedPixels &other)
{
    if (this == &other)
        return *this;
    clear();
    other.forEach([&](QPoint p) { add(p.x(), p.y()); });
    return *this;
}

InvertedPixels::InvertedPixels(InvertedPixels &&other) noexcept
{
    *this = std::move(other);
}

InvertedPixels &InvertedPixels::operator=(InvertedPixels &&other) noexcept
{
    if (this == &other)
        return *this;
    m_rows = std::move(other.m_rows);
    m_slots = std::move(other.m_slots);
    m_generation = other.m_generation;
    m_count = other.m_count;
    m_spilled = other.m_spilled;
    other.m_rows.clear();
    other.m_slots.clear();
    // A move leaves plain numbers as they were; without this reset `other` would report pixels its
    // tables no longer have.
    other.m_generation = 1;
    other.m_count = 0;
    other.m_spilled = 0;
    return *this;
}

std::size_t InvertedPixels::home(std::uint64_t key) const
{
    // Fibonacci hashing: the top bits of the product spread neighbouring
    // pixels over the table.
    const int bits = std::countr_zero(m_slots.size());
    // With 64 slots the top 6 bits remain: key 1, pixel (1, 0), gets slot 39 and key 2, its
    // neighbour, slot 15. The table must not be empty here.
    return std::size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

std::size_t InvertedPixels::find(std::uint64_t key) const
{
    if (m_spilled == 0)
        return NotFound;
    const std::size_t mask = m_slots.size() - 1;
    // Ends because at most half the slots are live, so a probe comes to a free one.
    for (std::size_t slot = home(key);; slot = (slot + 1) & mask) {
        if (!live(slot))
            return NotFound;
        if (m_slots[slot].key == key)
            return slot;
    }
}

void InvertedPixels::insert(std::uint64_t key)
{
    // Keeps the table at most half full: 64 slots take 32 keys, and the 33rd doubles them. A table
    // not yet allocated grows here too.
    if (2 * (m_spilled + 1) > m_slots.size())
        grow();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = home(key);
    while (live(slot)) {
        if (m_slots[slot].key == key)
            return;
        slot = (slot + 1) & mask;
    }
    m_slots[slot] = {key, m_generation};
    ++m_spilled;
    ++m_count;
}

// Linear probing's deletion without tombstones: the slots after the freed
// one move back into it while it lies on their probe path.
void InvertedPixels::eraseSlot(std::size_t slot)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t next = slot;
    while (true) {
        next = (next + 1) & mask;
        if (!live(next))
            break;
        // With slot 10 freed, an entry at 11 whose home is 10 moves back, since a lookup would
        // stop at the gap; one whose home is 11 stays. Across the end, with 63 freed, an entry at
        // 0 whose home is 63 moves too.
        const std::size_t wanted = home(m_slots[next].key);
        // Whether `wanted` lies cyclically in (slot, next]: then the entry
        // may stay where it is.
        const bool staysPut = slot <= next ? (slot < wanted && wanted <= next) : (slot < wanted || wanted <= next);
        if (staysPut)
            continue;
        m_slots[slot] = m_slots[next];
        slot = next;
    }
    m_slots[slot].generation = 0;
    --m_spilled;
    --m_count;
}

void InvertedPixels::grow()
{
    // The keys are saved before assign() wipes the slots, then inserted anew, since home() depends
    // on the table's size.
    std::vector<std::uint64_t> held;
    held.reserve(m_spilled);
    forEachSpilled([&](QPoint p) { held.push_back(key(p.x(), p.y())); });
    m_slots.assign(std::max<std::size_t>(64, 2 * m_slots.size()), Slot{});
    m_count -= m_spilled;
    m_spilled = 0;
    for (const std::uint64_t key : held)
        insert(key);
}

std::vector<std::uint64_t> InvertedPixels::keys() const
{
    std::vector<std::uint64_t> held;
    held.reserve(m_count);
    forEach([&](QPoint p) { held.push_back(key(p.x(), p.y())); });
    return held;
}

InvertedPixels::Row &InvertedPixels::liveRow(int y)
{
    // Doubling spares a line walking down the image a resize at each row: with 8 blocks, row 10
    // makes 16. The reference returned holds until the next resize.
    if (std::size_t(y) >= m_rows.size())
        m_rows.resize(std::max<std::size_t>(std::size_t(y) + 1, 2 * m_rows.size()));
    Row &row = m_rows[std::size_t(y)];
    if (row.generation != m_generation)
        row = Row{m_generation, 0, false, {}};
    return row;
}

bool InvertedPixels::contains(int x, int y) const
{
    if (m_count == 0)
        return false;
    if (rowHeld(y)) {
        if (std::size_t(y) >= m_rows.size())
            return false;
        const Row &row = m_rows[std::size_t(y)];
        if (row.generation != m_generation)
            return false;
        if (std::find(row.xs, row.xs + row.count, x) != row.xs + row.count)
            return true;
        if (!row.spilled)
            return false;
    }
    return find(key(x, y)) != NotFound;
}

void InvertedPixels::add(int x, int y)
{
    if (!contains(x, y))
        toggle(x, y);
}

bool InvertedPixels::toggle(int x, int y)
{
    if (rowHeld(y)) {
        Row &row = liveRow(y);
        std::int32_t *const end = row.xs + row.count;
        // The last x fills the gap, so order is not kept: taking 4 from {4, 9, 7} leaves {7, 9}.
        if (std::int32_t *const at = std::find(row.xs, end, x); at != end) {
            *at = end[-1];
            --row.count;
            --m_count;
            return false;
        }
        if (!row.spilled && row.count < PixelsInARow) {
            row.xs[row.count++] = x;
            ++m_count;
            return true;
        }
        // Stays set until the block is started anew, even if places in it come free: later pixels
        // of the row go to the hash set, and lookups keep asking it.
        row.spilled = true;
    }
    const std::uint64_t pixel = key(x, y);
    if (const std::size_t slot = find(pixel); slot != NotFound) {
        eraseSlot(slot);
        return false;
    }
    insert(pixel);
    return true;
}

template <class Each> void InvertedPixels::forEachPrefetched(std::span<const QPoint> pixels, Each each)
{
    // Far enough ahead for the row to arrive, near enough for the lookups
    // in between to leave it in the cache.
    constexpr std::size_t Ahead = 8;
    const std::size_t count = pixels.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + Ahead < count) {
            const int later = pixels[i + Ahead].y();
            if (later >= 0 && std::size_t(later) < m_rows.size())
                __builtin_prefetch(&m_rows[std::size_t(later)]);
        }
        each(pixels[i]);
    }
}

void InvertedPixels::toggleEach(std::span<const QPoint> pixels, std::vector<std::uint8_t> *added)
{
    forEachPrefetched(pixels, [&](QPoint p) {
        const bool putIn = toggle(p.x(), p.y());
        if (added)
            added->push_back(std::uint8_t(putIn));
    });
}

void InvertedPixels::removeEach(std::span<const QPoint> pixels)
{
    forEachPrefetched(pixels, [this](QPoint p) { remove(p.x(), p.y()); });
}

void InvertedPixels::remove(int x, int y)
{
    if (contains(x, y))
        toggle(x, y);
}

void InvertedPixels::clear()
{
    if (m_count == 0)
        return;
    m_count = 0;
    m_spilled = 0;
    // Without the wipe, blocks and slots filled in generation 1 long ago would count as live
    // again.
    if (m_generation == std::numeric_limits<std::uint32_t>::max()) {
        // Once in four billion clears: the old generations are wiped for real.
        for (Row &row : m_rows)
            row.generation = 0;
        for (Slot &slot : m_slots)
            slot.generation = 0;
        m_generation = 1;
        return;
    }
    ++m_generation;
}

void InvertedPixels::keepWithin(const QRect &area)
{
    // A copy, since the set is cleared and then refilled from it. A key's halves convert back to
    // signed numbers: x = -1, stored as 0xFFFFFFFF, returns as -1.
    const std::vector<std::uint64_t> held = keys();
    clear();
    for (const std::uint64_t pixel : held)
        if (area.contains(int(std::uint32_t(pixel)), int(pixel >> 32)))
            add(int(std::uint32_t(pixel)), int(pixel >> 32));
}

void InvertedPixels::replaceWithin(const QRect &area, const InvertedPixels &other)
{
    const std::vector<std::uint64_t> held = keys();
    clear();
    for (const std::uint64_t pixel : held)
        if (!area.contains(int(std::uint32_t(pixel)), int(pixel >> 32)))
            add(int(std::uint32_t(pixel)), int(pixel >> 32));
    other.forEach([&](QPoint p) {
        if (area.contains(p))
            add(p.x(), p.y());
    });
}

} // namespace platform
