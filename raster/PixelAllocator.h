#pragma once

#include <cstddef>
#include <new>

namespace platform {

// Allocates the pixels of rasters. Large rasters are placed on huge pages
// where the system offers them: drawing a turned picture writes along
// slanted lines that cross a new row every pixel or two, and with 4 KiB
// pages nearly every write would then need an address translation of its own.
template <class T> class PixelAllocator
{
public:
    using value_type = T;

    PixelAllocator() = default;
    template <class U> PixelAllocator(const PixelAllocator<U> &) {}

    T *allocate(std::size_t count) { return static_cast<T *>(allocateBytes(count * sizeof(T))); }
    void deallocate(T *pointer, std::size_t count) { deallocateBytes(pointer, count * sizeof(T)); }

    template <class U> bool operator==(const PixelAllocator<U> &) const { return true; }

private:
    static void *allocateBytes(std::size_t bytes);
    static void deallocateBytes(void *pointer, std::size_t bytes);
};

void *allocatePixelBytes(std::size_t bytes);
void deallocatePixelBytes(void *pointer, std::size_t bytes);

template <class T> void *PixelAllocator<T>::allocateBytes(std::size_t bytes)
{
    return allocatePixelBytes(bytes);
}

template <class T> void PixelAllocator<T>::deallocateBytes(void *pointer, std::size_t bytes)
{
    deallocatePixelBytes(pointer, bytes);
}

} // namespace platform
