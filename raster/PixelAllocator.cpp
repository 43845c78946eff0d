#include "PixelAllocator.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace raster {

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

std::size_t hugePageBytes(std::size_t bytes)
{
    return (bytes + HugePage - 1) / HugePage * HugePage;
}

thread_local PixelPlacement pending;

// The placements rasters hold now. Rarely more than one, and looked at only
// while there is one.
std::mutex placedLock;
std::vector<PixelPlacement> placed;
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
    void *pointer = std::aligned_alloc(HugePage, hugePageBytes(bytes));
    if (!pointer)
        throw std::bad_alloc();
    // Only advice: without huge pages the memory works the same.
    madvise(pointer, hugePageBytes(bytes), MADV_HUGEPAGE);
    return pointer;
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
        std::free(pointer);
}

} // namespace raster
