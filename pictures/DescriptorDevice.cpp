/*
 * A write-only QIODevice over a file descriptor that gathers small writes into larger ones. The
 * first error is kept in m_error, and from then on writes and seeks fail.
 */
#include "DescriptorDevice.h"

#include "WriteAll.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pictures {

namespace {

constexpr qsizetype BufferBytes = 1 << 16;

} // namespace

DescriptorDevice::DescriptorDevice(int descriptor) : m_descriptor(descriptor)
{
    m_buffer.reserve(BufferBytes);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

DescriptorDevice::~DescriptorDevice()
{
    flushBuffer();
}

bool DescriptorDevice::flushBuffer()
{
    // An errno of 0 becomes EIO, because m_error at 0 means that nothing has failed.
    if (m_error == 0 && !m_buffer.isEmpty() &&
        !writeAll(m_descriptor, m_buffer.constData(), std::size_t(m_buffer.size())))
        m_error = errno != 0 ? errno : EIO;
    m_buffer.clear();
    return m_error == 0;
}

bool DescriptorDevice::seek(qint64 position)
{
    // Buffered bytes belong at the old position, so they go out before the descriptor moves.
    if (!flushBuffer())
        return false;
    if (::lseek(m_descriptor, off_t(position), SEEK_SET) < 0) {
        m_error = errno;
        return false;
    }
    return QIODevice::seek(position);
}

qint64 DescriptorDevice::size() const
{
    struct stat status = {};
    if (::fstat(m_descriptor, &status) != 0)
        return 0;
    // What is still buffered lies before pos(), which counts it.
    return std::max(qint64(status.st_size), pos());
}

qint64 DescriptorDevice::writeData(const char *data, qint64 size)
{
    if (m_error != 0)
        return -1;
    // Flushing first keeps the bytes in order, also for a large block that bypasses the buffer
    // below. With 60000 bytes held, 10000 more pass the 65536 limit, so the 60000 are written and
    // the 10000 buffered.
    if (m_buffer.size() + size > BufferBytes && !flushBuffer())
        return -1;
    if (size >= BufferBytes) {
        if (!writeAll(m_descriptor, data, std::size_t(size))) {
            m_error = errno != 0 ? errno : EIO;
            return -1;
        }
        return size;
    }
    m_buffer.append(data, size);
    return size;
}

} // namespace pictures
