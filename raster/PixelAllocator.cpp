#include "PixelAllocator.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace raster {

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

std::size_t hugePageBytes(std::size_t bytes)
{
    // Rounds up to whole huge pages, so 3 MiB becomes 4 MiB and the size is a multiple of the
    // alignment given to aligned_alloc().
    return (bytes + HugePage - 1) / HugePage * HugePage;
}

thread_local PixelPlacement pending;

// Fresh pages of the system's, aligned to a huge page: they read as zero
// until written, and pages never written take no memory.
void *mapFreshPages(std::size_t bytes)
{
    const std::size_t length = hugePageBytes(bytes);
    void *mapped = mmap(nullptr, length + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + HugePage - 1) / HugePage * HugePage;
    const std::uintptr_t end = start + length + HugePage;
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (end > aligned + length)
        munmap(reinterpret_cast<void *>(aligned + length), end - (aligned + length));
    // Only advice: without huge pages the memory works the same.
    madvise(reinterpret_cast<void *>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void *>(aligned);
}

// The placements rasters hold now. Rarely more than one, and looked at only
// while there is one.
std::mutex placedLock;
std::vector<PixelPlacement> placed;
// Mirrors the size of `placed`, so that lookups can skip the lock while the list is empty.
std::atomic<int> placedCount{0};

// Takes `pointer`'s placement out of the list, if it has one.
bool takePlaced(void *pointer, PixelPlacement &found)
{
    if (placedCount.load(std::memory_order_acquire) == 0)
        return false;
    const std::lock_guard lock(placedLock);
    const auto at = std::find_if(placed.begin(), placed.end(),
                                 [&](const PixelPlacement &placement) { return placement.memory == pointer; });
    if (at == placed.end())
        return false;
    found = *at;
    placed.erase(at);
    placedCount.fetch_sub(1, std::memory_order_release);
    return true;
}

} // namespace

void placeNextPixelsIn(const PixelPlacement &placement)
{
    pending = placement;
}

void cancelPixelPlacement()
{
    pending = {};
}

bool isPlacedPixels(const void *pixels)
{
    if (placedCount.load(std::memory_order_acquire) == 0)
        return false;
    const std::lock_guard lock(placedLock);
    return std::any_of(placed.begin(), placed.end(),
                       [&](const PixelPlacement &placement) { return placement.memory == pixels; });
}

void *allocatePixelBytes(std::size_t bytes)
{
    if (pending.memory && bytes > 0 && bytes <= pending.bytes) {
        const std::lock_guard lock(placedLock);
        placed.push_back(pending);
        placedCount.fetch_add(1, std::memory_order_release);
        void *memory = pending.memory;
        pending = {};
        return memory;
    }
    if (bytes < HugePage)
        return ::operator new(bytes);
    return mapFreshPages(bytes);
}

bool nextPixelsReadAsZero(std::size_t bytes)
{
    return bytes >= HugePage && !(pending.memory && bytes <= pending.bytes);
}

void deallocatePixelBytes(void *pointer, std::size_t bytes)
{
    if (PixelPlacement placement; takePlaced(pointer, placement)) {
        if (placement.release)
            placement.release(placement.memory, placement.bytes);
        return;
    }
    if (bytes < HugePage)
        ::operator delete(pointer);
    else
        munmap(pointer, hugePageBytes(bytes));
}

} // namespace raster
