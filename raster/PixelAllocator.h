#pragma once

#include <cstddef>
#include <new>

namespace raster {

// Allocates the pixels of rasters. Large rasters are placed on huge pages
// where the system offers them: drawing a turned picture writes along
// slanted lines that cross a new row every pixel or two, and with 4 KiB
// pages nearly every write would then need an address translation of its own.
//
// Pixels are left as allocated unless a value is given (Raster fills them or
// copies into them), so that a raster about to be written whole costs no
// pass of its own.
template <class T> class PixelAllocator
{
public:
    using value_type = T;

    PixelAllocator() = default;
    template <class U> PixelAllocator(const PixelAllocator<U> &) {}

    T *allocate(std::size_t count) { return static_cast<T *>(allocateBytes(count * sizeof(T))); }
    void deallocate(T *pointer, std::size_t count) { deallocateBytes(pointer, count * sizeof(T)); }

    template <class U> void construct(U *pointer) noexcept { ::new (static_cast<void *>(pointer)) U; }

    template <class U> bool operator==(const PixelAllocator<U> &) const { return true; }

private:
    static void *allocateBytes(std::size_t bytes);
    static void deallocateBytes(void *pointer, std::size_t bytes);
};

void *allocatePixelBytes(std::size_t bytes);
void deallocatePixelBytes(void *pointer, std::size_t bytes);

// Whether the next `bytes` of pixels this thread allocates are fresh pages
// that read as zero until written: large rasters, not placed elsewhere. A
// black raster of that size is then made without a pass over its pixels,
// and its pages take memory only where something is drawn.
bool nextPixelsReadAsZero(std::size_t bytes);

// Memory mapped from elsewhere (a picture another process left in shared
// memory) that the next raster made on this thread may hold its pixels in
// instead of fresh pages, once, if they fit. `release` gives it back when
// that raster's pixels go.
struct PixelPlacement
{
    void *memory = nullptr;
    std::size_t bytes = 0;
    void (*release)(void *memory, std::size_t bytes) = nullptr;
};

// Places the next raster this thread allocates in `placement`; a raster
// that does not fit takes fresh memory, and the placement waits for the next.
void placeNextPixelsIn(const PixelPlacement &placement);

// Drops a placement not taken yet, without releasing it.
void cancelPixelPlacement();

// Whether `pixels` are a living raster's pixels in a placement: false once
// that raster has gone, even if another raster's pixels now lie at the same
// address.
bool isPlacedPixels(const void *pixels);

template <class T> void *PixelAllocator<T>::allocateBytes(std::size_t bytes)
{
    return allocatePixelBytes(bytes);
}

template <class T> void PixelAllocator<T>::deallocateBytes(void *pointer, std::size_t bytes)
{
    deallocatePixelBytes(pointer, bytes);
}

} // namespace raster
