#include "PictureDecoder.h"

#include "BmpLayout.h"
#include "ColourProfile.h"
#include "DecoderMessages.h"
#include "LibpngDecoder.h"
#include "PackedChannelsBmp.h"
#include "PictureStructure.h"
#include "Refusals.h"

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

Decode decodeOnce(QBuffer &buffer, const QByteArray &format)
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
    if (!read)
        return {{}, damaged(reader.errorString())};
    return {image, {}};
}

} // namespace

DecodedPicture decodePicture(const QByteArray &bytes, const BeforeDecoding &beforeDecoding)
{
    if (bytes.isEmpty())
        return refusedPicture(Failure::of(FailureKind::EmptyFile));
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);

    QByteArray format;
    {
        DecoderMessages quiet;
        format = QImageReader::imageFormat(&buffer);
    }
    if (format.isEmpty())
        return refusedPicture(Failure::of(FailureKind::NotAPicture));
    QSize declared;
    if (const Refusal problem = structuralProblem(bytes, format, declared))
        return refusedPicture(*problem);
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
        if (const Refusal refused = beforeDecoding(declared))
            return refusedPicture(*refused);
    }
    if (format == "bmp") {
        const std::optional<BmpLayout> layout = bmpLayout(FileBytes(bytes));
        if (layout && layout->packedChannels && layout->width > 0 && layout->height > 0)
            return DecodedPicture{decodePackedChannelsBmp(bytes, *layout, TransparencyBackground), {}};
    }
    if (format == "png" && qtMisreadsPng(bytes))
        return decodePngWithLibpng(bytes, TransparencyBackground);

    const Decode decoded = decodeOnce(buffer, format);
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
