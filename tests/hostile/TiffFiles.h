#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>

namespace hostile {

// TIFFs for the tests: valid ones written by libtiff itself in the layouts
// Qt's reader and libtiff handle differently, and damaged ones built byte
// by byte.

struct TiffLayout
{
    int width = 64;
    int height = 48;
    // 0 for strips of `rowsPerStrip` rows.
    int tileSide = 0;
    int rowsPerStrip = 8;
    int bitsPerSample = 8;
    bool floatingPoint = false;
    int samplesPerPixel = 3;
    // COMPRESSION_NONE, _LZW, _ADOBE_DEFLATE, _PACKBITS, _JPEG.
    int compression = 1;
    // A pyramid's further levels, each half the last, after the first.
    int furtherLevels = 0;
    int orientation = 1;
    // An ICC profile to embed (TIFFTAG_ICCPROFILE), if not empty.
    QByteArray iccProfile;
};

// A TIFF of `layout` written with libtiff, each level's samples those of
// `picture` (scaled to the level's size) at the layout's depth: 8 and 16
// bits the colour's channels, floating point the channel from 0 to 1.
QByteArray libtiffWritten(const QImage &picture, const TiffLayout &layout);

// A grey 16 x 16 TIFF, 0xC0 every pixel, in four strips of four rows,
// uncompressed, damaged as named: its StripOffsets hold two entries, not
// four; its last strip's byte count runs past the file's end; it has no
// StripByteCounts at all.
enum class StripDamage { TooFewOffsets, PastTheEnd, NoByteCounts };
QByteArray damagedStripsTiff(StripDamage damage);

} // namespace hostile
