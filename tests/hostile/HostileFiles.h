#pragma once

#include <QByteArray>

#include <cstdint>
#include <QImage>

namespace hostile {

// Pictures and picture-like files made by the tests, for the tests.

// Noise does not compress, so a file cut anywhere loses pixels.
QImage noise(int width, int height);

// `image` encoded by Qt in `format` ("bmp", "png", "jpeg", "ppm", ...);
// `progressive` for a progressive JPEG.
QByteArray encoded(const QImage &image, const char *format, bool progressive = false);

// A GIF of `image`'s colours reduced to 256 (its red channel as a grey
// level), one frame, LZW codes that never grow past 9 bits.
QByteArray gif(const QImage &image);

// A GIF frame's image data: the LZW minimum code size, then `indices`
// (each below 2 to that size) coded as an encoder does, codes growing to
// 12 bits, in sub-blocks of up to 255 bytes and their empty block. A full
// table is cleared when `clearWhenFull`, else kept (a deferred clear).
QByteArray lzwImageData(const QByteArray &indices, int minimumCodeSize = 8, bool clearWhenFull = true);

// A GIF whose logical screen is `screenWidth` x `screenHeight` and whose
// one frame is 1 x 1.
QByteArray gifWithScreen(int screenWidth, int screenHeight);

// An ICO file whose one image is `png` (a PNG file).
QByteArray icoHolding(const QByteArray &png);

// A PNG header claiming `width` x `height` grey pixels, with `idat` as its
// pixel data.
QByteArray pngClaiming(quint32 width, quint32 height, const QByteArray &idat = QByteArray(1, '\0'));

// A PNG of `width` x `height` grey pixels, all black, deflated whole: a few
// hundred kilobytes that decode to width x height bytes.
QByteArray blackPng(quint32 width, quint32 height);

// A 16-bit RGBA PNG of `side` x `side` pixels, all black.
QByteArray black16BitPng(int side);

// `jpeg` (a progressive JPEG) with its last scan repeated `times` times.
QByteArray withLastScanRepeated(const QByteArray &jpeg, int times);

// `jpeg` with an APP1 Exif segment after its start marker whose one entry
// is the orientation `tag` (1 to 8): a big-endian TIFF header, then IFD0.
QByteArray withExifOrientation(const QByteArray &jpeg, int tag);

// A grey TIFF whose directory declares `width` x `height` pixels and whose
// one strip holds a single byte.
QByteArray tiffClaiming(std::uint32_t width, std::uint32_t height);

// An extended WebP (VP8X) whose canvas is `width` x `height` pixels and
// which holds no picture at all.
QByteArray webpClaiming(std::uint32_t width, std::uint32_t height);

} // namespace hostile
