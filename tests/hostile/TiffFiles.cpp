/*
 * Produces TIFF files in memory in two ways. One scales a picture to each pyramid level, has
 * libtiff write the levels one directory after another into a temporary file, and reads that file
 * back. The other puts a small file together from little-endian fields, with every offset computed
 * beforehand, so that exactly one thing about its strips is wrong.
 */
#include "TiffFiles.h"
#include "PictureBytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <tiffio.h>


#include <algorithm>
#include <cstring>
#include <vector>

namespace hostile {

namespace {

// Row `y` of a level's samples at the layout's depth, into `out`.
void rowSamples(const QImage &level, int y, const TiffLayout &layout, std::vector<unsigned char> &out)
{
    // Samples are whole bytes here, so a row takes width x samples x bytes: 64 pixels of three
    // 16-bit samples make 384 bytes.
    const int bytes = layout.bitsPerSample / 8;
    out.resize(std::size_t(level.width()) * layout.samplesPerPixel * bytes);
    unsigned char *at = out.data();
    {
        for (int x = 0; x < level.width(); ++x) {
            const QRgb pixel = level.pixel(x, y);
            const int channels[] = {qRed(pixel), qGreen(pixel), qBlue(pixel), qAlpha(pixel)};
            for (int s = 0; s < layout.samplesPerPixel; ++s, at += bytes) {
                // A single sample is the pixel's grey value. Otherwise sample s is channel s in
                // the order red, green, blue, alpha, so there can be at most four.
                const int value = layout.samplesPerPixel == 1 ? qGray(pixel) : channels[s];
                if (layout.floatingPoint && bytes == 4) {
                    const float f = float(value) / 255.0f;
                    std::memcpy(at, &f, 4);
                } else if (layout.floatingPoint && bytes == 8) {
                    const double d = double(value) / 255.0;
                    std::memcpy(at, &d, 8);
                } else if (bytes == 2) {
                    // Multiplying by 257 repeats the byte in both halves, which spreads 0 to 255
                    // exactly over 0 to 65535: 128 becomes 32896, or 0x8080. The value is copied
                    // in the machine's own byte order, as libtiff expects of its callers.
                    const auto wide = std::uint16_t(value * 257);
                    std::memcpy(at, &wide, 2);
                } else {
                    *at = static_cast<unsigned char>(value);
                }
            }
        }
    }
}

// Writes one level as a complete directory: first the fields that describe the samples, then the
// pixels as tiles or strips. The fields have to come first, because libtiff works out its buffer
// sizes and encoder from them.
void writeLevel(TIFF *tiff, const QImage &level, const TiffLayout &layout, bool reduced)
{
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(level.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(level.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(layout.bitsPerSample));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(layout.samplesPerPixel));
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, uint16_t(layout.floatingPoint ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(layout.samplesPerPixel >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(layout.compression));
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, uint16_t(layout.orientation));
    if (!layout.iccProfile.isEmpty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(layout.iccProfile.size()), layout.iccProfile.constData());
    // RGB accounts for three samples, so the fourth has to be declared, here as alpha that is not
    // multiplied into the colours.
    if (layout.samplesPerPixel == 4) {
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
    }
    if (reduced)
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, uint32_t(FILETYPE_REDUCEDIMAGE));
    std::vector<unsigned char> row;
    // Row 0 is made here only to learn the sizes. The level must be at least one pixel wide, as
    // the next step divides by its width.
    rowSamples(level, 0, layout, row);
    const std::size_t rowBytes = row.size();
    const std::size_t pixelBytes = rowBytes / std::size_t(level.width());
    if (layout.tileSide > 0) {
        std::vector<unsigned char> samples(rowBytes * std::size_t(level.height()));
        for (int y = 0; y < level.height(); ++y) {
            rowSamples(level, y, layout, row);
            std::memcpy(samples.data() + std::size_t(y) * rowBytes, row.data(), rowBytes);
        }
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, uint32_t(layout.tileSide));
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, uint32_t(layout.tileSide));
        // Every tile has the full size, even where the level ends inside it. With a 64 x 48 level
        // and tiles of 32, the second row of tiles starts at y = 32 and holds 16 rows of picture.
        std::vector<unsigned char> tile(std::size_t(layout.tileSide) * layout.tileSide * pixelBytes);
        for (int ty = 0; ty < level.height(); ty += layout.tileSide) {
            for (int tx = 0; tx < level.width(); tx += layout.tileSide) {
                // The buffer is reused, so it is cleared each time. Otherwise the part of an edge
                // tile beyond the picture would keep pixels of the tile before.
                std::fill(tile.begin(), tile.end(), 0);
                for (int y = ty; y < std::min(ty + layout.tileSide, level.height()); ++y) {
                    const int columns = std::min(layout.tileSide, level.width() - tx);
                    std::memcpy(tile.data() + std::size_t(y - ty) * layout.tileSide * pixelBytes,
                                samples.data() + std::size_t(y) * rowBytes + std::size_t(tx) * pixelBytes,
                                std::size_t(columns) * pixelBytes);
                }
                TIFFWriteTile(tiff, tile.data(), uint32_t(tx), uint32_t(ty), 0, 0);
            }
        }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(layout.rowsPerStrip));
        // Rows go in from top to bottom, because libtiff encodes the rows of a compressed strip in
        // sequence.
        for (int y = 0; y < level.height(); ++y) {
            rowSamples(level, y, layout, row);
            TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0);
        }
    }
    // Ends this directory, so the fields set for the next level start a new one.
    TIFFWriteDirectory(tiff);
}

} // namespace

QByteArray libtiffWritten(const QImage &picture, const TiffLayout &layout)
{
    // The folder and its file are deleted on return, so the result has to be read into memory
    // before that.
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("written.tif")));
    TIFF *tiff = TIFFOpen(path.constData(), "w");
    if (!tiff)
        return {};
    QImage level = picture.scaled(layout.width, layout.height);
    // Index 0 is the full picture and only later ones are marked as reduced. With two further
    // levels, 64 x 48 is followed by 32 x 24 and 16 x 12, each scaled from the level before, and
    // no side falls below 1.
    for (int index = 0; index <= layout.furtherLevels; ++index) {
        writeLevel(tiff, level, layout, index > 0);
        level = level.scaled(std::max(level.width() / 2, 1), std::max(level.height() / 2, 1));
    }
    // Closing writes out what libtiff still holds, so it comes before the reading.
    TIFFClose(tiff);
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray damagedStripsTiff(StripDamage damage)
{
    constexpr int Side = 16;
    constexpr int Strips = 4;
    constexpr int StripBytes = Side * Side / Strips;
    const int offsetCount = damage == StripDamage::TooFewOffsets ? 2 : Strips;
    const bool byteCounts = damage != StripDamage::NoByteCounts;
    // Type 3 is SHORT, 4 LONG; each entry: tag, type, count, value.
    const auto entry = [](int tag, int type, std::uint32_t count, std::uint32_t value) {
        // An entry takes 12 bytes. A SHORT fills only the first two of the four value bytes, so
        // two zero bytes follow it.
        return le16(tag) + le16(type) + le32(count) + (type == 3 ? le16(int(value)) + le16(0) : le32(value));
    };
    const int entries = byteCounts ? 9 : 8;
    // The arrays follow the 8-byte header, the 2-byte entry count, the entries and the 4-byte link
    // to a next directory. Nine entries give 8 + 2 + 108 + 4 = 122, so the byte counts start at
    // 138 and the pixels at 154.
    const std::uint32_t arraysAt = 8 + 2 + std::uint32_t(entries) * 12 + 4;
    const std::uint32_t offsetsAt = arraysAt;
    const std::uint32_t countsAt = offsetsAt + 4 * Strips;
    const std::uint32_t pixelsAt = countsAt + 4 * Strips;
    // The length is given because the signature ends in a zero byte. Entries must follow in
    // ascending order of their tags.
    QByteArray tiff = QByteArray("II*\0", 4) + le32(8) + le16(entries);
    tiff += entry(256, 3, 1, Side);             // ImageWidth
    tiff += entry(257, 3, 1, Side);             // ImageLength
    tiff += entry(258, 3, 1, 8);                // BitsPerSample
    tiff += entry(259, 3, 1, 1);                // Compression: none
    tiff += entry(262, 3, 1, 1);                // PhotometricInterpretation: black is zero
    tiff += entry(273, 4, offsetCount, offsetsAt); // StripOffsets
    tiff += entry(277, 3, 1, 1);                // SamplesPerPixel
    tiff += entry(278, 3, 1, Side / Strips);    // RowsPerStrip
    if (byteCounts)
        tiff += entry(279, 4, Strips, countsAt); // StripByteCounts
    tiff += le32(0);                            // no further directory
    // Both arrays are written in full whatever the damage, so the computed offsets hold. Only the
    // directory entry then claims fewer offsets or is left out.
    for (int strip = 0; strip < Strips; ++strip)
        tiff += le32(pixelsAt + std::uint32_t(strip * StripBytes));
    // For PastTheEnd the last strip claims 256 bytes instead of 64. It starts at 154 + 192 = 346
    // and would end at 602, while the file ends at 410.
    for (int strip = 0; strip < Strips; ++strip)
        tiff += le32(damage == StripDamage::PastTheEnd && strip == Strips - 1 ? 4 * StripBytes : StripBytes);
    tiff += QByteArray(Side * Side, '\xC0');
    return tiff;
}

} // namespace hostile
