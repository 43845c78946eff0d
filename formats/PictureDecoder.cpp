#include "PictureDecoder.h"

#include "BmpLayout.h"
#include "ColourProfile.h"
#include "DecoderMessages.h"
#include "DeclaredSizes.h"
#include "ExifOrientation.h"
#include "FileBytes.h"
#include "LibpngDecoder.h"
#include "LibtiffDecoder.h"
#include "LibtiffMessages.h"
#include "PackedChannelsBmp.h"
#include "PagesInBackground.h"
#include "PictureFormat.h"
#include "PictureStructure.h"
#include "PngStructure.h"
#include "ReadOnceDevice.h"
#include "Refusals.h"
#include "TgaStructure.h"
#include "TiffStructure.h"

#include "raster/ImageConversion.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace formats {

namespace {

using messages::Failure;
using messages::FailureKind;

struct Decode
{
    QImage image;
    Refusal failure;
};

// The EXIF orientation of the formats whose Qt reader ignores it.
int ignoredOrientation(const QByteArray &bytes, const QByteArray &format)
{
    if (format == "png")
        return pngExifOrientation(bytes);
    if (format == "webp")
        return webpExifOrientation(bytes);
    return 1;
}

// Decodes the file of `bytes` by `reader` into `image` (which the reader
// fills in place where it is of the size and format the reader makes, and
// replaces otherwise).
Decode decodeOnce(QImageReader &reader, const QByteArray &bytes, const QByteArray &format,
                  const LibtiffMessages &tiffMessages, QImage image = {})
{
    DecoderMessages messages;
    const bool read = reader.read(&image);
    const QString warning = messages.firstHarmful();
    if (!warning.isEmpty())
        return {{}, damaged(warning)};
    // libtiff's messages, which Qt's reader never passes on.
    if (const QString damage = tiffMessages.first(LibtiffMessages::Bearing::Damage); !damage.isEmpty())
        return {{}, damaged(damage)};
    if (const QString layout = tiffMessages.first(LibtiffMessages::Bearing::Unsupported); !read && !layout.isEmpty())
        return {{}, tiffNotSupported(layout)};
    if (!read)
        return {{}, damaged(reader.errorString())};
    // Qt's reader turned it itself, or left it as stored.
    if (reader.transformation() == QImageIOHandler::TransformationNone)
        image = upright(image, ignoredOrientation(bytes, format));
    return {std::move(image), {}};
}

Decode decodeOnce(QBuffer &buffer, const QByteArray &format, const LibtiffMessages &tiffMessages)
{
    buffer.seek(0);
    QImageReader reader(&buffer, format);
    // Upright by the file's own orientation (EXIF), as a camera meant it.
    reader.setAutoTransform(true);
    return decodeOnce(reader, buffer.data(), format, tiffMessages);
}

// Where a PNG's first IDAT chunk starts (its pixels): the whole file if
// no walk from chunk to chunk finds one.
qint64 pngPixelsStart(const QByteArray &png)
{
    return forEachPngChunk(FileBytes(png), [](const PngChunk &chunk) { return chunk.type != "IDAT"; });
}

// Turns `count` opaque pixels 0xFFRRGGBB into 0x00BBGGRR in place: a large
// picture's in parts on threads of their own, as the pass is bound by the
// memory and one thread does not reach its speed.
void opaqueToColours(raster::Colour *pixels, std::size_t count)
{
    const auto convert = [pixels](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            pixels[i] = raster::fromQRgb(pixels[i]);
    };
    constexpr std::size_t PixelsWorthAThread = std::size_t(4) << 20;
    const std::size_t parts = std::clamp<std::size_t>(count / PixelsWorthAThread, 1, 8);
    std::vector<std::thread> threads;
    // The parts from 1 on go to threads of their own, as long as there are.
    std::size_t started = 1;
    try {
        for (; started < parts; ++started)
            threads.emplace_back(convert, count * started / parts, count * (started + 1) / parts);
    } catch (const std::system_error &) {
    }
    // The first part here, and those no thread was left for.
    convert(0, count / parts);
    convert(count * started / parts, count);
    for (std::thread &thread : threads)
        thread.join();
}

// An opaque PNG or JPEG of 8 bits a channel that needs no turn is decoded
// straight into the raster handed over and converted there in place, so
// that the process never holds it twice; none where Qt's reader makes
// anything else of it.
std::optional<DecodedPicture> decodeInPlace(QBuffer &buffer, const QByteArray &format, InputMemory input,
                                            const LibtiffMessages &tiffMessages)
{
    const bool png = format == "png";
    if (!(png || format == "jpeg" || format == "jpg") || ignoredOrientation(buffer.data(), format) != 1)
        return std::nullopt;
    buffer.seek(0);
    // A PNG is read once, from the start on, so that its bytes can go as
    // they are read; all before its pixels stay, for its colour profile.
    std::optional<ReadOnceDevice> readOnce;
    QIODevice *device = &buffer;
    if (input == InputMemory::GivenBackAsRead && png)
        device = &readOnce.emplace(buffer.data(), pngPixelsStart(buffer.data()));
    QImageReader reader(device, format);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (reader.imageFormat() != QImage::Format_RGB32 || !size.isValid() || size.isEmpty() ||
        !withinPictureLimits(size.width(), size.height()) ||
        reader.transformation() != QImageIOHandler::TransformationNone)
        return std::nullopt;
    raster::Raster raster = raster::Raster::uninitialised(size.width(), size.height());
    // The raster's pages come in on another thread while the reader decodes.
    const PagesInBackground pages(raster.data(), std::size_t(size.width()) * std::size_t(size.height()) *
                                                     sizeof(raster::Colour));
    QImage into(reinterpret_cast<uchar *>(raster.data()), size.width(), size.height(),
                qsizetype(size.width()) * qsizetype(sizeof(raster::Colour)), QImage::Format_RGB32);
    // Moved in, so that the reader's image is the only one on these pixels
    // and is written in place rather than detached.
    Decode decoded = decodeOnce(reader, buffer.data(), format, tiffMessages, std::move(into));
    if (decoded.failure)
        return refusedPicture(*decoded.failure);
    const QImage &image = decoded.image;
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return refusedPicture(Failure::of(FailureKind::EmptyPicture));
    // Colours by a profile are converted as the reader's own image's are.
    const QColorTransform colours = transformToSrgb(image, buffer.data(), format);
    if (image.constBits() != reinterpret_cast<const uchar *>(raster.constData()) || image.size() != size ||
        image.format() != QImage::Format_RGB32 || !colours.isIdentity())
        return DecodedPicture{raster::rasterOver(image, TransparencyBackground, colours), {}};
    decoded.image = QImage();
    opaqueToColours(raster.data(), std::size_t(size.width()) * std::size_t(size.height()));
    return DecodedPicture{std::move(raster), {}};
}

// The bytes a pixel of the image Qt's reader makes of the file takes.
int decodedBytesPerPixel(const QByteArray &bytes, const QByteArray &format, const TiffLayout &tiff)
{
    if (format == "tiff") {
        if (tiff.floatingPoint)
            return DecodedBytesPerPixel;
        return tiff.bitsPerSample > 8 ? 8 : 4;
    }
    // A PNG's bit depth is the 25th byte, in its header chunk.
    if (format == "png" && FileBytes(bytes).u8(24) == 16)
        return 8;
    return 4;
}

} // namespace

DecodedPicture decodePicture(const QByteArray &bytes, const BeforeDecoding &beforeDecoding, InputMemory input)
{
    if (bytes.isEmpty())
        return refusedPicture(Failure::of(FailureKind::EmptyFile));
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // Kept from the first look at a TIFF to the end of its decode.
    const LibtiffMessages tiffMessages;

    const QByteArray format = pictureFormat(bytes);
    if (format.isEmpty())
        return refusedPicture(Failure::of(FailureKind::NotAPicture));
    if (format == "tga")
        data = asTga2(bytes);
    QSize declared;
    TiffLayout tiff;
    if (const Refusal problem = structuralProblem(bytes, format, declared, &tiff))
        return refusedPicture(*problem);
    if (format == "tiff") {
        if (const Refusal unsupported = tiffUnsupportedByQt(tiff))
            return refusedPicture(*unsupported);
    }
    {
        DecoderMessages quiet;
        buffer.seek(0);
        QImageReader reader(&buffer, format);
        // As stored: an orientation that turns it a quarter swaps the sides
        // only after decoding, and the limits hold either way round.
        const QSize claimed = reader.size();
        if (claimed.isValid() && !withinPictureLimits(claimed.width(), claimed.height()))
            return refusedPicture(tooLarge(claimed.width(), claimed.height()));
        if (claimed.isValid() && qsizetype(claimed.width()) * claimed.height() > qsizetype(declared.width()) * declared.height())
            declared = claimed;
    }
    if (beforeDecoding) {
        if (const Refusal refused = beforeDecoding({declared, decodedBytesPerPixel(bytes, format, tiff)}))
            return refusedPicture(*refused);
    }
    if (format == "bmp") {
        const std::optional<BmpLayout> layout = bmpLayout(FileBytes(bytes));
        if (layout && layout->packedChannels && layout->width > 0 && layout->height > 0)
            return DecodedPicture{decodePackedChannelsBmp(bytes, *layout, TransparencyBackground), {}};
    }
    if (format == "png" && qtMisreadsPng(bytes))
        return decodePngWithLibpng(bytes, TransparencyBackground);

    if (format == "tiff" && tiff.tiled && !tiff.floatingPoint)
        return decodeTiffWithLibtiff(bytes, TransparencyBackground);

    if (std::optional<DecodedPicture> inPlace = decodeInPlace(buffer, format, input, tiffMessages))
        return std::move(*inPlace);
    const Decode decoded = decodeOnce(buffer, format, tiffMessages);
    if (decoded.failure)
        return refusedPicture(*decoded.failure);
    const QImage &image = decoded.image;
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return refusedPicture(Failure::of(FailureKind::EmptyPicture));
    if (!withinPictureLimits(image.width(), image.height()))
        return refusedPicture(tooLarge(image.width(), image.height()));
    return DecodedPicture{raster::rasterOver(image, TransparencyBackground, transformToSrgb(image, bytes, format)), {}};
}

int allocationLimitMegabytes(QSize declared)
{
    const long long bytes = budgetedArea(declared) * DecodedBytesPerPixel;
    // Rounded up; never 0, which would be no limit at all.
    return int(std::max((bytes + (1 << 20) - 1) >> 20, 1LL));
}

void limitPictureAllocation()
{
    QImageReader::setAllocationLimit(allocationLimitMegabytes(QSize()));
}

} // namespace formats
