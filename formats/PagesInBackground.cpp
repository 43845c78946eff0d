#include "PagesInBackground.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>

namespace formats {

PagesInBackground::PagesInBackground(void *start, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = std::uintptr_t(start) & ~(page - 1);
    const std::size_t length = std::uintptr_t(start) + bytes - first;
    try {
        // In pieces from the start, the order the decoder writes in, so that
        // it keeps ahead of the decoder.
        m_thread = std::thread([this, first, length] {
            constexpr std::size_t Piece = std::size_t(8) << 20;
            for (std::size_t at = 0; at < length && !m_stop.load(std::memory_order_relaxed); at += Piece) {
                const std::size_t size = length - at < Piece ? length - at : Piece;
                // A kernel without it says so at once; nothing is lost.
                if (madvise(reinterpret_cast<void *>(first + at), size, MADV_POPULATE_WRITE) != 0)
                    return;
            }
        });
    } catch (const std::system_error &) {
        // No thread to spare: the decoder brings the pages in itself.
    }
#else
    (void)start;
    (void)bytes;
#endif
}

PagesInBackground::~PagesInBackground()
{
    m_stop.store(true, std::memory_order_relaxed);
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace formats
