#include "PixelAllocator.h"

#include <sys/mman.h>

#include <cstdlib>

namespace platform {

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

std::size_t hugePageBytes(std::size_t bytes)
{
    return (bytes + HugePage - 1) / HugePage * HugePage;
}

} // namespace

void *allocatePixelBytes(std::size_t bytes)
{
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
    if (bytes < HugePage)
        ::operator delete(pointer);
    else
        std::free(pointer);
}

} // namespace platform
