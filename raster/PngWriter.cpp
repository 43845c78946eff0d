#include "PngWriter.h"

#include <QIODevice>

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdlib>

namespace platform {

namespace {

// Where libpng's callbacks report; plain data, since libpng leaves its
// calls with longjmp on an error.
struct Sink
{
    QIODevice *device;
    const char *failure;
};

void writeBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto *sink = static_cast<Sink *>(png_get_io_ptr(png));
    if (sink->device->write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length)) {
        sink->failure = "the file could not be written";
        png_error(png, sink->failure);
    }
}

void flushBytes(png_structp) {}

void onError(png_structp png, png_const_charp)
{
    auto *sink = static_cast<Sink *>(png_get_error_ptr(png));
    if (!sink->failure)
        sink->failure = "the picture could not be encoded";
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Everything between setjmp and the last libpng call is trivially
// destructible, so a longjmp out of libpng skips no destructor.
const char *encode(const Raster &raster, Sink &sink, png_bytep row)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
    if (!png)
        return "out of memory";
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return sink.failure ? sink.failure : "out of memory";
    }
    png_set_write_fn(png, &sink, writeBytes, flushBytes);
    png_set_IHDR(png, info, png_uint_32(raster.width()), png_uint_32(raster.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    for (int y = 0; y < raster.height(); ++y) {
        const Colour *in = raster.row(y);
        for (int x = 0; x < raster.width(); ++x) {
            row[3 * x] = redOf(in[x]);
            row[3 * x + 1] = greenOf(in[x]);
            row[3 * x + 2] = blueOf(in[x]);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return nullptr;
}

} // namespace

QString writePng(const Raster &raster, QIODevice &device)
{
    if (raster.isEmpty())
        return QStringLiteral("the picture is empty");
    auto *row = static_cast<png_bytep>(std::malloc(std::size_t(raster.width()) * 3));
    if (!row)
        return QStringLiteral("out of memory");
    Sink sink{&device, nullptr};
    const char *failure = encode(raster, sink, row);
    std::free(row);
    return failure ? QString::fromLatin1(failure) : QString();
}

} // namespace platform
