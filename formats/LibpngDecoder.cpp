/*
 * Decodes PNGs through libpng's own C interface and decides which ones need it.
 * decodePngWithLibpng() gives one Reading to libpng as both its input and its error state, so that
 * readFromBytes() advances through the bytes and failed() leaves the message where the caller
 * finds it. readRgba16() sets the jump target for errors while reading; its caller owns the
 * buffers, frees libpng's structs on success and failure alike, and then composites the rows.
 */
#include "LibpngDecoder.h"

#include "DecoderMessages.h"
#include "FileBytes.h"
#include "Refusals.h"

#include "raster/ImageConversion.h"

#include <QtEndian>

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace formats {

namespace {

constexpr int RgbType = 2;
constexpr qsizetype FirstChunkAt = 8;
constexpr int BytesPerPixel = 8;

struct Reading
{
    const QByteArray *bytes;
    qsizetype at;
    QString error;
};

void readFromBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto *reading = static_cast<Reading *>(png_get_io_ptr(png));
    // What is left is compared, rather than a sum that could overflow. png_error() does not
    // return, so the copy runs only when all the bytes are there.
    if (qsizetype(length) > reading->bytes->size() - reading->at)
        png_error(png, "the file ends before the picture does");
    std::memcpy(data, reading->bytes->constData() + reading->at, length);
    reading->at += qsizetype(length);
}

// Ends in a jump to the setjmp() in readRgba16(), as libpng does not allow an error handler to
// return.
void failed(png_structp png, png_const_charp message)
{
    static_cast<Reading *>(png_get_error_ptr(png))->error = QString::fromLatin1(message);
    png_longjmp(png, 1);
}

// As Qt's reader passes them on, for DecoderMessages to judge.
void warned(png_structp, png_const_charp message)
{
    qWarning("libpng warning: %s", message);
}

// Reads every row of `png` into `pixels` as 16-bit RGBA, big-endian; false
// on an error, in reading->error. Everything that lives on across libpng's
// jump back lies outside this function.
bool readRgba16(png_structp png, png_infop info, std::vector<png_byte> &pixels, std::vector<png_bytep> &rows,
                png_uint_32 &width, png_uint_32 &height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, LargestPictureSide, LargestPictureSide);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_expand_16(png);
    png_set_gray_to_rgb(png);
    // Fills in opaque alpha only where the expansion above made none: a tRNS chunk has become
    // alpha by then.
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow the transformations: from here on the info describes the rows as converted, so a
    // picture 3 pixels wide reports 24 bytes a row.
    png_read_update_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(width) * BytesPerPixel)
        png_error(png, "an unexpected row size");
    pixels.resize(std::size_t(width) * height * BytesPerPixel);
    // The rows point into `pixels`, which must not be resized after this.
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data() + std::size_t(y) * width * BytesPerPixel;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool qtMisreadsPng(const QByteArray &bytes)
{
    const FileBytes png(bytes);
    // The header comes first: its depth, then its colour type.
    if (!png.has(FirstChunkAt + 8, 10) || png.u8(FirstChunkAt + 16) != 16 || png.u8(FirstChunkAt + 17) != RgbType)
        return false;
    // A step is the chunk's data plus 12 bytes of length, type and checksum: the 13-byte header
    // chunk at 8 leads to the next at 33. The walk may stop at IDAT, as PNG requires tRNS to come
    // before it.
    for (qsizetype at = FirstChunkAt; png.has(at, 8); at += 12 + qsizetype(png.be32(at))) {
        if (png.startsWith(at + 4, "tRNS"))
            return true;
        if (png.startsWith(at + 4, "IDAT"))
            return false;
    }
    return false;
}

DecodedPicture decodePngWithLibpng(const QByteArray &bytes, raster::Colour background)
{
    Reading reading{&bytes, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, failed, warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return refusedPicture(messages::Failure::of(messages::FailureKind::OutOfMemory));
    }
    png_set_read_fn(png, &reading, readFromBytes);
    std::vector<png_byte> pixels;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    DecoderMessages messages;
    const bool read = readRgba16(png, info, pixels, rows, width, height);
    png_destroy_read_struct(&png, &info, nullptr);
    // Judged before `read`, so that a harmful warning is what gets reported even when an error
    // followed it, and refuses a picture libpng finished.
    if (const QString warning = messages.firstHarmful(); !warning.isEmpty())
        return refusedPicture(damaged(warning));
    if (!read)
        return refusedPicture(damaged(reading.error));
    if (width == 0 || height == 0)
        return refusedPicture(messages::Failure::of(messages::FailureKind::EmptyPicture));

    raster::Raster raster{int(width), int(height)};
    for (int y = 0; y < raster.height(); ++y) {
        const png_byte *in = rows[std::size_t(y)];
        raster::Colour *out = raster.row(y);
        for (int x = 0; x < raster.width(); ++x, in += BytesPerPixel)
            out[x] = raster::over(QRgba64::fromRgba64(qFromBigEndian<quint16>(in), qFromBigEndian<quint16>(in + 2),
                                                        qFromBigEndian<quint16>(in + 4), qFromBigEndian<quint16>(in + 6)),
                                    background);
    }
    return DecodedPicture{std::move(raster), {}};
}

} // namespace formats
