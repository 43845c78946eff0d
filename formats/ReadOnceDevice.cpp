#include "ReadOnceDevice.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace formats {

namespace {

// What is kept behind the place read: more than any reader looks back.
constexpr qint64 KeptBehind = qint64(4) << 20;

} // namespace

ReadOnceDevice::ReadOnceDevice(const QByteArray &bytes, qint64 keptFromStart)
    : m_bytes(bytes)
    , m_keptFromStart(std::clamp<qint64>(keptFromStart, 0, bytes.size()))
    , m_givenBack(m_keptFromStart)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool ReadOnceDevice::seek(qint64 position)
{
    if ((position >= m_keptFromStart && position < m_givenBack) || position < 0 || position > m_bytes.size())
        return false;
    if (!QIODevice::seek(position))
        return false;
    m_next = position;
    return true;
}

qint64 ReadOnceDevice::readData(char *data, qint64 most)
{
    const qint64 count = std::min(most, m_bytes.size() - m_next);
    if (count <= 0)
        return 0;
    std::memcpy(data, m_bytes.constData() + m_next, std::size_t(count));
    m_next += count;
    giveBackBefore(m_next - KeptBehind);
    return count;
}

// Whole pages only, from the first that starts within what may go: the
// kept start and the allocation's own bookkeeping before it are left alone.
void ReadOnceDevice::giveBackBefore(qint64 position)
{
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(m_bytes.constData());
    const std::uintptr_t from = (start + std::uintptr_t(m_givenBack) + page - 1) / page * page;
    const std::uintptr_t to = (start + std::uintptr_t(std::max<qint64>(position, 0))) / page * page;
    if (position <= m_givenBack || to <= from)
        return;
    if (madvise(reinterpret_cast<void *>(from), to - from, MADV_DONTNEED) == 0)
        m_givenBack = qint64(to - start);
}

} // namespace formats
