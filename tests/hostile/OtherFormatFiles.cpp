/*
 * Builds picture files byte by byte in memory: a TGA from scratch, and PNG and WebP files given an
 * orientation by splicing an EXIF block into existing bytes. The PNG and WebP functions cut and
 * read at fixed offsets without checking, so they need well-formed input. Both write a one-entry
 * TIFF directory, big-endian for PNG and little-endian for WebP.
 */
#include "OtherFormatFiles.h"
#include "PictureBytes.h"

#include <QtEndian>

#include <zlib.h>

#include <cstdint>

namespace hostile {

namespace {

QByteArray tgaHeader(int idLength, int width, int height)
{
    QByteArray header(18, '\0');
    header[0] = char(idLength);
    header[2] = 2; // true colour, uncompressed
    header.replace(12, 2, le16(width));
    header.replace(14, 2, le16(height));
    header[16] = 24;
    return header;
}

} // namespace

QByteArray trueColourTga(const QImage &picture, int idLength, int pixelsHeld, bool footer)
{
    constexpr int Width = 8;
    constexpr int Height = 16;
    QByteArray tga = tgaHeader(idLength, Width, Height) + QByteArray(idLength, 'i');
    // Bottom-up rows of blue, green, red.
    int held = 0;
    // The header says 8 x 16 however few pixels follow: with 10 held, the file ends after row 15
    // and two pixels of row 14. More than 128 adds nothing.
    for (int y = Height - 1; y >= 0 && held < pixelsHeld; --y) {
        for (int x = 0; x < Width && held < pixelsHeld; ++x, ++held) {
            // The remainder repeats a smaller picture; an empty one would divide by zero.
            const QRgb pixel = picture.pixel(x % picture.width(), y % picture.height());
            tga += char(qBlue(pixel));
            tga += char(qGreen(pixel));
            tga += char(qRed(pixel));
        }
    }
    if (footer)
        tga += le32(0) + le32(0) + QByteArray("TRUEVISION-XFILE.\0", 18);
    return tga;
}

QByteArray withPngExifOrientation(const QByteArray &png, int tag)
{
    const auto be16 = [](int value) {
        QByteArray bytes(2, '\0');
        qToBigEndian(quint16(value), bytes.data());
        return bytes;
    };
    const QByteArray exif = QByteArray("MM\0\x2A\0\0\0\x08", 8) + be16(1) + be16(0x0112) + be16(3) +
                            QByteArray("\0\0\0\x01", 4) + be16(tag) + be16(0) + QByteArray(4, '\0');
    // The checksum covers the chunk's type and data but not its length, which is joined on
    // afterwards.
    const QByteArray body = "eXIf" + exif;
    const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size())));
    // After the signature (8 bytes) and the header chunk (25).
    return png.left(33) + be32(std::uint32_t(exif.size())) + body + be32(crc) + png.mid(33);
}

QByteArray withWebpExifOrientation(const QByteArray &webp, int tag)
{
    // The simple file's one chunk, VP8 or VP8L, from byte 12 on; its canvas
    // size read from it.
    const QByteArray image = webp.mid(12);
    int width = 0;
    int height = 0;
    if (image.startsWith("VP8L")) {
        // After the 8-byte chunk header and a signature byte come two 14-bit fields, each the size
        // less one: 8 x 16 is stored as 7 and 15.
        const std::uint32_t bits = qFromLittleEndian<std::uint32_t>(image.constData() + 9);
        width = int(bits & 0x3FFF) + 1;
        height = int((bits >> 14) & 0x3FFF) + 1;
    } else {
        // Lossy sizes are stored as they are, below two scaling bits that the mask drops.
        width = qFromLittleEndian<std::uint16_t>(image.constData() + 14) & 0x3FFF;
        height = qFromLittleEndian<std::uint16_t>(image.constData() + 16) & 0x3FFF;
    }
    const auto le24 = [](std::uint32_t value) { return le32(value).left(3); };
    constexpr char ExifFlag = 0x08;
    const QByteArray vp8x = QByteArray("VP8X", 4) + le32(10) + QByteArray(1, ExifFlag) + QByteArray(3, '\0') +
                            le24(std::uint32_t(width - 1)) + le24(std::uint32_t(height - 1));
    const QByteArray exif = QByteArray("II*\0", 4) + le32(8) + le16(1) + le16(0x0112) + le16(3) + le32(1) + le16(tag) +
                            le16(0) + le32(0);
    QByteArray exifChunk = QByteArray("EXIF", 4) + le32(std::uint32_t(exif.size())) + exif;
    if (exif.size() % 2)
        exifChunk += '\0';
    const QByteArray body = QByteArray("WEBP", 4) + vp8x + image + exifChunk;
    // The RIFF length counts from "WEBP" on, leaving out its own 8-byte header.
    return QByteArray("RIFF", 4) + le32(std::uint32_t(body.size())) + body;
}

} // namespace hostile
