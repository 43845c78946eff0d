#include "DescriptorDevice.h"

#include "WriteAll.h"

#include <cerrno>

namespace app {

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
    if (m_error == 0 && !m_buffer.isEmpty() &&
        !writeAll(m_descriptor, m_buffer.constData(), std::size_t(m_buffer.size())))
        m_error = errno != 0 ? errno : EIO;
    m_buffer.clear();
    return m_error == 0;
}

qint64 DescriptorDevice::writeData(const char *data, qint64 size)
{
    if (m_error != 0)
        return -1;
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

} // namespace app
