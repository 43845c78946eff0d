#include "PictureDecoder.h"

#include "BmpLayout.h"
#include "ColourProfile.h"
#include "DecoderMessages.h"
#include "DeclaredSizes.h"
#include "FileBytes.h"
#include "ExifOrientation.h"
#include "LibpngDecoder.h"
#include "LibtiffDecoder.h"
#include "LibtiffMessages.h"
#include "PackedChannelsBmp.h"
#include "PictureFormat.h"
#include "PictureStructure.h"
#include "Refusals.h"
#include "TgaStructure.h"
#include "TiffStructure.h"

#include "raster/ImageConversion.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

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

Decode decodeOnce(QBuffer &buffer, const QByteArray &format, const LibtiffMessages &tiffMessages)
{
    buffer.seek(0);
    QImageReader reader(&buffer, format);
    // Upright by the file's own orientation (EXIF), as a camera meant it.
    reader.setAutoTransform(true);
    QImage image;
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
        image = upright(image, ignoredOrientation(buffer.data(), format));
    return {image, {}};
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

DecodedPicture decodePicture(const QByteArray &bytes, const BeforeDecoding &beforeDecoding)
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
    if (const Refusal problem = structuralProblem(bytes, format, declared))
        return refusedPicture(*problem);
    TiffLayout tiff;
    if (format == "tiff") {
        DeclaredSizes sizes;
        if (const Refusal problem = tiffProblem(bytes, sizes, tiff))
            return refusedPicture(*problem);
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
