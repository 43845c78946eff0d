/*
 * Builds picture files in memory: some through Qt's encoder, others field by field so that a
 * header can claim what the data does not hold. The PNG builders assemble their files from
 * pngHeader and pngChunk, which keep signature, lengths and checksums right whatever the pixel
 * data is. The GIF builders go through gifFile, which stores each pixel as a plain 9-bit code,
 * while lzwImageData really compresses and returns only a frame's image data; both coders end in
 * inSubBlocks. The JPEG functions splice bytes into a finished file at its markers. No state is
 * kept between calls.
 */
#include "HostileFiles.h"
#include "PictureBytes.h"

#include <QBuffer>
#include <QHash>
#include <QImageWriter>

#include <zlib.h>

#include <cstdint>

namespace hostile {

namespace {

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    // The checksum covers the type and the data, but the length field counts the data alone: an
    // empty IEND has length 0 and a checksum over its four type bytes.
    const QByteArray body = type + data;
    const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size())));
    return be32(std::uint32_t(data.size())) + body + be32(crc);
}

QByteArray pngHeader(quint32 width, quint32 height, char bitDepth, char colourType)
{
    QByteArray header = be32(width) + be32(height);
    header += bitDepth;
    header += colourType;
    // Compression, filter and interlace methods are all 0. Without interlacing the pixel data is
    // simply one filter byte and one row of pixels after another, as deflatedZeroRows produces it.
    header += QByteArray(3, '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header);
}

// Deflates `rows` rows of `rowBytes` zero bytes each (a filter byte and
// the pixels), a row at a time.
QByteArray deflatedZeroRows(qsizetype rowBytes, qsizetype rows)
{
    z_stream stream = {};
    deflateInit(&stream, 9);
    const QByteArray row(rowBytes, '\0');
    QByteArray out;
    QByteArray chunk(1 << 16, '\0');
    // One pass more than there are rows: the last feeds no input and only finishes the stream. A
    // single row is held uncompressed, however large the picture.
    for (qsizetype y = 0; y <= rows; ++y) {
        const bool last = y == rows;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        stream.avail_in = last ? 0 : uInt(row.size());
        // A completely filled chunk may mean that deflate has more to give, so it is called again
        // until it leaves room.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
            stream.avail_out = uInt(chunk.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(chunk.constData(), chunk.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

// A GIF frame's image data: the LZW minimum code size, then `packed` in
// sub-blocks of up to 255 bytes and their empty block.
QByteArray inSubBlocks(int minimumCodeSize, const QByteArray &packed)
{
    QByteArray data(1, char(minimumCodeSize));
    // 600 bytes become blocks of 255, 255 and 90; a longer block would not fit its one-byte
    // length.
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        data += char(block.size());
        data += block;
    }
    data += '\0';
    return data;
}

// LZW codes, 9 bits each, packed least significant bit first into GIF
// sub-blocks.
QByteArray gifImageData(const QByteArray &indices)
{
    constexpr int Clear = 256;
    constexpr int End = 257;
    QByteArray packed;
    std::uint32_t bits = 0;
    int count = 0;
    const auto put = [&](int code) {
        bits |= std::uint32_t(code) << count;
        count += 9;
        while (count >= 8) {
            packed += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    // A clear code before the table would need 10-bit codes.
    for (qsizetype at = 0; at < indices.size(); ++at) {
        // The first pass also starts the stream with a clear. After a clear, 250 pixels make a
        // decoder add at most 249 entries, 258 to 506, so it never reaches 512, where codes widen
        // to 10 bits.
        if (at % 250 == 0)
            put(Clear);
        put(std::uint8_t(indices[at]));
    }
    put(End);
    if (count > 0)
        packed += char(bits & 0xFF);
    return inSubBlocks(8, packed);
}

QByteArray greyPalette()
{
    QByteArray palette;
    for (int level = 0; level < 256; ++level)
        palette += QByteArray(3, char(level));
    return palette;
}

QByteArray gifFile(int screenWidth, int screenHeight, int width, int height, const QByteArray &indices)
{
    QByteArray file("GIF89a");
    file += le16(screenWidth) + le16(screenHeight);
    file += char(0xF7); // a global colour table of 256 entries
    file += QByteArray(2, '\0');
    file += greyPalette();
    file += char(0x2C);
    file += le16(0) + le16(0) + le16(width) + le16(height);
    file += '\0';
    file += gifImageData(indices);
    file += char(0x3B);
    return file;
}

} // namespace

// Greedy LZW: `prefix` is the code of the longest run already in the table, and is written only
// when the next pixel does not extend it. Three pixels of value 7 at code size 8 give 256, 7, 258,
// 257; the decoder meets 258 just before it has that entry itself.
QByteArray lzwImageData(const QByteArray &indices, int minimumCodeSize, bool clearWhenFull)
{
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    QHash<int, int> table; // (prefix code << 8 | pixel) to its code
    int next = end + 1;
    int width = minimumCodeSize + 1;
    QByteArray packed;
    std::uint32_t bits = 0;
    int count = 0;
    // Writes a code; the decoder, adding its entry for it, widens its codes
    // when the next entry needs one bit more.
    const auto put = [&](int code) {
        bits |= std::uint32_t(code) << count;
        count += width;
        while (count >= 8) {
            packed += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
        // This must run before the caller inserts its new entry, because the decoder's table lags
        // one entry behind. At code size 8 the code written while `next` is 512 still has 9 bits,
        // and the one after it has 10.
        if (next == 1 << width && width < 12)
            ++width;
    };
    put(clear);
    int prefix = -1;
    for (const char index : indices) {
        const int pixel = std::uint8_t(index);
        if (prefix < 0) {
            prefix = pixel;
            continue;
        }
        const int key = prefix << 8 | pixel;
        if (const auto found = table.constFind(key); found != table.cend()) {
            prefix = *found;
            continue;
        }
        put(prefix);
        // Codes stop at 12 bits, so 4095 is the last entry. With no clear, the full table stays in
        // use unchanged.
        if (next < 4096)
            table.insert(key, next++);
        prefix = pixel;
        // `prefix` already holds the current pixel, which is not yet written; it becomes the start
        // of the first run after the clear.
        if (next == 4096 && clearWhenFull) {
            put(clear);
            table.clear();
            next = end + 1;
            width = minimumCodeSize + 1;
        }
    }
    if (prefix >= 0)
        put(prefix);
    put(end);
    if (count > 0)
        packed += char(bits & 0xFF);
    return inSubBlocks(minimumCodeSize, packed);
}

QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed gives the same picture on every run. The shift below drops the low bits, which
    // repeat with short periods in a generator that wraps at a power of two.
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, state >> 8);
        }
    return image;
}

QByteArray encoded(const QImage &image, const char *format, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

QByteArray gif(const QImage &image)
{
    QByteArray indices;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            indices += char(qRed(image.pixel(x, y)));
    return gifFile(image.width(), image.height(), image.width(), image.height(), indices);
}

QByteArray gifWithScreen(int screenWidth, int screenHeight)
{
    return gifFile(screenWidth, screenHeight, 1, 1, QByteArray(1, '\0'));
}

QByteArray icoHolding(const QByteArray &png)
{
    QByteArray file = le16(0) + le16(1) + le16(1);
    // The directory's sizes say 256 x 256 (zero); the PNG says otherwise.
    file += QByteArray(4, '\0');
    file += le16(1) + le16(32);
    // The PNG starts right after the 6-byte header and the single 16-byte directory entry, at
    // offset 22.
    file += le32(std::uint32_t(png.size())) + le32(6 + 16);
    return file + png;
}

QByteArray pngClaiming(quint32 width, quint32 height, const QByteArray &idat)
{
    return pngHeader(width, height, 8, 0) + pngChunk("IDAT", idat) + pngChunk("IEND", {});
}

QByteArray blackPng(quint32 width, quint32 height)
{
    return pngClaiming(width, height, deflatedZeroRows(qsizetype(width) + 1, height));
}

QByteArray black16BitPng(int side)
{
    // Four channels of two bytes, plus the filter byte: side 4096 gives rows of 32769 bytes, about
    // 134 MB before deflating. Alpha is zero too, so the black is fully transparent.
    return pngHeader(quint32(side), quint32(side), 16, 6) +
           pngChunk("IDAT", deflatedZeroRows(qsizetype(side) * 8 + 1, side)) + pngChunk("IEND", {});
}

// `jpeg` must hold both a start-of-scan and an end-of-image marker. Neither can turn up inside the
// coded pixels, where an FF byte is followed by a zero or a restart marker. The copies go before
// the end marker, and 0 `times` returns the file unchanged.
QByteArray withLastScanRepeated(const QByteArray &jpeg, int times)
{
    const qsizetype lastScan = jpeg.lastIndexOf("\xFF\xDA");
    const qsizetype end = jpeg.lastIndexOf("\xFF\xD9");
    const QByteArray scan = jpeg.mid(lastScan, end - lastScan);
    QByteArray repeated = jpeg.left(end);
    for (int time = 0; time < times; ++time)
        repeated += scan;
    return repeated + jpeg.mid(end);
}

QByteArray withExifOrientation(const QByteArray &jpeg, int tag)
{
    const auto be16 = [](int value) {
        QByteArray bytes(2, '\0');
        qToBigEndian(quint16(value), bytes.data());
        return bytes;
    };
    // The explicit lengths keep the zero bytes in these literals, which would otherwise end them
    // early. The tag is a 2-byte value at the front of a 4-byte field, hence the two zero bytes
    // after it.
    const QByteArray tiff = QByteArray("MM\0\x2A\0\0\0\x08", 8) + be16(1) // one entry
                            + be16(0x0112) + be16(3) + QByteArray("\0\0\0\x01", 4) + be16(tag) + be16(0)
                            + QByteArray(4, '\0'); // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // A segment's length counts its own two bytes but not the marker: 2 + 6 + 26 = 34 here.
    const QByteArray segment = QByteArray("\xFF\xE1", 2) + be16(2 + int(payload.size())) + payload;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray tiffClaiming(std::uint32_t width, std::uint32_t height)
{
    // Type 3 is SHORT, 4 LONG; each entry: tag, type, count, value.
    const auto entry = [](int tag, int type, std::uint32_t value) {
        return le16(tag) + le16(type) + le32(1) + (type == 3 ? le16(int(value)) + le16(0) : le32(value));
    };
    constexpr int Entries = 9;
    // Header, entry count, nine 12-byte entries and the next-directory offset come to 122, where
    // the single pixel byte is appended. Adding an entry means raising `Entries`, and entries must
    // stay in ascending tag order.
    constexpr std::uint32_t StripAt = 8 + 2 + Entries * 12 + 4;
    QByteArray tiff = QByteArray("II*\0", 4) + le32(8) + le16(Entries);
    tiff += entry(256, 4, width);     // ImageWidth
    tiff += entry(257, 4, height);    // ImageLength
    tiff += entry(258, 3, 8);         // BitsPerSample
    tiff += entry(259, 3, 1);         // Compression: none
    tiff += entry(262, 3, 1);         // PhotometricInterpretation: black is zero
    tiff += entry(273, 4, StripAt);   // StripOffsets
    tiff += entry(277, 3, 1);         // SamplesPerPixel
    tiff += entry(278, 4, height);    // RowsPerStrip
    tiff += entry(279, 4, 1);         // StripByteCounts
    tiff += le32(0);                  // no further directory
    tiff += QByteArray(1, '\x80');
    return tiff;
}

QByteArray webpClaiming(std::uint32_t width, std::uint32_t height)
{
    const auto le24 = [](std::uint32_t value) { return le32(value).left(3); };
    // The canvas is stored as size minus one in 24 bits, so 20000 is written as 19999 and neither
    // side may be 0. The chunk's 10 bytes are four of flags and three for each side.
    const QByteArray vp8x = QByteArray("VP8X", 4) + le32(10) + le32(0) + le24(width - 1) + le24(height - 1);
    return QByteArray("RIFF", 4) + le32(std::uint32_t(4 + vp8x.size())) + QByteArray("WEBP", 4) + vp8x;
}

} // namespace hostile
