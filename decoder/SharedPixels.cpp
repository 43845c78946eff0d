#include "SharedPixels.h"

#include <QScopeGuard>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace decoder {

namespace {

void unmap(void *memory, std::size_t bytes)
{
    munmap(memory, bytes);
}

} // namespace

SharedPixels::SharedPixels()
{
    m_descriptor = memfd_create("kelvane-pixels", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (m_descriptor >= 0 && ftruncate(m_descriptor, off_t(Bytes)) != 0) {
        close(m_descriptor);
        m_descriptor = -1;
    }
}

SharedPixels::~SharedPixels()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

std::optional<raster::Raster> SharedPixels::take(int width, int height)
{
    if (m_descriptor < 0 || width < 1 || height < 1)
        return std::nullopt;
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    const auto closing = qScopeGuard([&] { close(descriptor); });
    // Sealing fails while any process maps the memory for writing.
    if (fcntl(descriptor, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
        return std::nullopt;
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * sizeof(raster::Colour);
    struct stat status = {};
    if (fstat(descriptor, &status) != 0 || status.st_size < 0 || std::size_t(status.st_size) < bytes)
        return std::nullopt;
    // Private: a change the program makes stays its own. Not populated
    // here: the pixels' check reads them whole next, in bands on several
    // threads, which map the pages in as they go.
    void *memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE, descriptor, 0);
    if (memory == MAP_FAILED)
        return std::nullopt;
    raster::placeNextPixelsIn({memory, bytes, unmap});
    raster::Raster picture = raster::Raster::uninitialised(width, height);
    if (picture.data() != memory) {
        raster::cancelPixelPlacement();
        munmap(memory, bytes);
        return std::nullopt;
    }
    return picture;
}

const void *placePixelsInSharedMemory(int descriptor)
{
    struct stat status = {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || std::size_t(status.st_size) != SharedPixels::Bytes)
        return nullptr;
    void *memory = mmap(nullptr, SharedPixels::Bytes, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    raster::placeNextPixelsIn({memory, SharedPixels::Bytes, unmap});
    return memory;
}

} // namespace decoder
