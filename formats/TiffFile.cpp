/*
 * Lets libtiff read a picture held in a QByteArray, through callbacks in place of a file
 * descriptor. The callbacks that need the bytes get the TiffFile back from the handle, and read
 * and seek share the position m_at. The bytes are referred to, not copied, so the caller's array
 * must outlive the object.
 */
#include "TiffFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace formats {

// libtiff can call back before the constructor ends; that works because m_bytes and m_at are set
// before its body runs.
TiffFile::TiffFile(const QByteArray &bytes) : m_bytes(bytes)
{
    // The bytes are "mapped" as they are, for reading only.
    m_tiff = TIFFClientOpen("picture", "r", this, &TiffFile::read, &TiffFile::write, &TiffFile::seek, &TiffFile::close,
                            &TiffFile::size, &TiffFile::map, &TiffFile::unmap);
}

TiffFile::~TiffFile()
{
    if (m_tiff)
        TIFFClose(m_tiff);
}

tmsize_t TiffFile::read(thandle_t handle, void *into, tmsize_t count)
{
    auto *file = static_cast<TiffFile *>(handle);
    // A seek may leave the position past the end, so what remains is held at zero: at 120 in 100
    // bytes, nothing is read.
    const qsizetype available = std::max<qsizetype>(file->m_bytes.size() - file->m_at, 0);
    const qsizetype taken = std::min<qsizetype>(available, qsizetype(std::max<tmsize_t>(count, 0)));
    if (taken > 0)
        std::memcpy(into, file->m_bytes.constData() + file->m_at, std::size_t(taken));
    file->m_at += taken;
    return tmsize_t(taken);
}

tmsize_t TiffFile::write(thandle_t, void *, tmsize_t)
{
    return -1;
}

toff_t TiffFile::seek(thandle_t handle, toff_t offset, int whence)
{
    auto *file = static_cast<TiffFile *>(handle);
    // Offsets are unsigned; a position before the start or far past the
    // end is refused, and the position stays.
    qsizetype base = 0;
    if (whence == SEEK_CUR)
        base = file->m_at;
    else if (whence == SEEK_END)
        base = file->m_bytes.size();
    // A step back arrives as a huge unsigned number and turns negative here: from 10, a SEEK_CUR
    // of -4 gives 6.
    const auto signedOffset = qint64(offset);
    if (signedOffset > 0 && signedOffset > std::numeric_limits<qsizetype>::max() / 2)
        return toff_t(-1);
    const qsizetype to = base + qsizetype(signedOffset);
    if (to < 0)
        return toff_t(-1);
    file->m_at = to;
    return toff_t(to);
}

int TiffFile::close(thandle_t)
{
    return 0;
}

toff_t TiffFile::size(thandle_t handle)
{
    return toff_t(static_cast<TiffFile *>(handle)->m_bytes.size());
}

int TiffFile::map(thandle_t handle, void **base, toff_t *size)
{
    const auto *file = static_cast<TiffFile *>(handle);
    *base = const_cast<char *>(file->m_bytes.constData());
    *size = toff_t(file->m_bytes.size());
    return 1;
}

void TiffFile::unmap(thandle_t, void *, toff_t)
{
}

} // namespace formats
