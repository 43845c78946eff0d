#pragma once

#include <QByteArray>

#include <tiffio.h>

namespace formats {

// A TIFF held in memory, opened with libtiff for reading (the bytes serve
// as its mapping, which libtiff only reads); closed when it goes. Reads
// past the bytes' end read nothing, as at a file's end.
class TiffFile
{
public:
    explicit TiffFile(const QByteArray &bytes);
    ~TiffFile();
    TiffFile(const TiffFile &) = delete;
    TiffFile &operator=(const TiffFile &) = delete;

    // The open file at its first directory, or nullptr when libtiff could
    // not open it (LibtiffMessages says why).
    TIFF *tiff() const { return m_tiff; }

private:
    static tmsize_t read(thandle_t file, void *into, tmsize_t count);
    static tmsize_t write(thandle_t, void *, tmsize_t);
    static toff_t seek(thandle_t file, toff_t offset, int whence);
    static int close(thandle_t);
    static toff_t size(thandle_t file);
    static int map(thandle_t file, void **base, toff_t *size);
    static void unmap(thandle_t, void *, toff_t);

    const QByteArray &m_bytes;
    qsizetype m_at = 0;
    TIFF *m_tiff = nullptr;
};

} // namespace formats
