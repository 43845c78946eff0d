/*
 * Finds the orientation value in EXIF data and turns a decoded image by it. The PNG and WebP
 * functions walk their file's chunks to the EXIF one and pass its bytes to the common parser,
 * which searches the first directory. Missing or malformed data gives 1, which upright() answers
 * with the image unchanged.
 */
#include "ExifOrientation.h"

#include "PngStructure.h"

#include <QTransform>
#include <QtEndian>

#include <cstdint>

namespace formats {

namespace {

constexpr std::uint16_t OrientationTag = 0x0112;
constexpr std::uint16_t ShortType = 3;

// Reads words of EXIF data in its own byte order; past the end, 0.
class ExifWords
{
public:
    ExifWords(QByteArrayView data, bool bigEndian) : m_data(data), m_bigEndian(bigEndian) {}

    // Subtracts count from the size instead of adding it to the offset, so a huge offset from the
    // file cannot overflow the sum.
    bool has(qsizetype at, qsizetype count) const { return at >= 0 && count >= 0 && at <= m_data.size() - count; }
    std::uint16_t u16(qsizetype at) const
    {
        if (!has(at, 2))
            return 0;
        return m_bigEndian ? qFromBigEndian<std::uint16_t>(m_data.data() + at)
                           : qFromLittleEndian<std::uint16_t>(m_data.data() + at);
    }
    std::uint32_t u32(qsizetype at) const
    {
        if (!has(at, 4))
            return 0;
        return m_bigEndian ? qFromBigEndian<std::uint32_t>(m_data.data() + at)
                           : qFromLittleEndian<std::uint32_t>(m_data.data() + at);
    }

private:
    QByteArrayView m_data;
    bool m_bigEndian;
};

} // namespace

int exifOrientation(QByteArrayView exif)
{
    // Offsets in the data count from the TIFF header, so the prefix must go before any is used.
    if (exif.startsWith(QByteArrayView("Exif\0\0", 6)))
        exif = exif.sliced(6);
    const bool little = exif.startsWith(QByteArrayView("II*\0", 4));
    const bool big = exif.startsWith(QByteArrayView("MM\0*", 4));
    if (!little && !big)
        return 1;
    const ExifWords words(exif, big);
    const qsizetype directory = qsizetype(words.u32(4));
    if (!words.has(directory, 2))
        return 1;
    const int entries = words.u16(directory);
    for (int entry = 0; entry < entries; ++entry) {
        // Entries of 12 bytes follow the 2-byte count: with the directory at 8, entry 1 starts at
        // 22.
        const qsizetype at = directory + 2 + qsizetype(entry) * 12;
        if (!words.has(at, 12))
            return 1;
        if (words.u16(at) != OrientationTag)
            continue;
        // A single 16-bit value fills the first two bytes of its 4-byte field in either byte
        // order; read as 32 bits, a big-endian 6 would become 393216.
        const int value = words.u16(at + 8);
        if (words.u16(at + 2) != ShortType || words.u32(at + 4) != 1 || value < 1 || value > 8)
            return 1;
        return value;
    }
    return 1;
}

int pngExifOrientation(const QByteArray &png)
{
    int orientation = 1;
    forEachPngChunk(FileBytes(png), [&](const PngChunk &chunk) {
        if (chunk.type == "eXIf")
            orientation = exifOrientation(chunk.data);
        return chunk.type != "eXIf" && chunk.type != "IEND";
    });
    return orientation;
}

int webpExifOrientation(QByteArrayView webp)
{
    // RIFF chunks after "RIFF", the size and "WEBP", each padded to an even
    // length.
    for (qsizetype at = 12; at + 8 <= webp.size();) {
        const auto length = qsizetype(qFromLittleEndian<std::uint32_t>(webp.data() + at + 4));
        if (length > webp.size() - at - 8)
            return 1;
        if (webp.sliced(at, 4) == "EXIF")
            return exifOrientation(webp.sliced(at + 8, length));
        // The length leaves out the padding byte: a chunk of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
    return 1;
}

QImage upright(const QImage &stored, int orientation)
{
    // EXIF's numbering: 2 and 4 mirror, 3 turns half, 6 and 8 a quarter
    // clockwise and anticlockwise, 5 and 7 transpose.
    const auto turned = [&stored](int degrees) { return stored.transformed(QTransform().rotate(degrees)); };
    switch (orientation) {
    case 2: return stored.mirrored(true, false);
    case 3: return turned(180);
    case 4: return stored.mirrored(false, true);
    // The quarter turn takes pixel (x, y) of an image h high to (h - 1 - y, x); mirroring left to
    // right then gives (y, x).
    case 5: return turned(90).mirrored(true, false);
    case 6: return turned(90);
    case 7: return turned(90).mirrored(false, true);
    case 8: return turned(270);
    default: return stored;
    }
}

} // namespace formats
