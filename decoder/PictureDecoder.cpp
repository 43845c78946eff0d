/*
 * Turns the bytes of a picture file into a raster, or into a reason for refusing it. Qt names the
 * format from the content, then the file's structure and claimed size are checked before Qt
 * decodes any pixels. Packed-channel BMPs and the PNGs Qt misreads branch off to their own
 * decoders on the way. The Qt steps share one buffer, so it is rewound before each new reader.
 */
#include "PictureDecoder.h"

#include "BmpLayout.h"
#include "DecoderMessages.h"
#include "LibpngDecoder.h"
#include "PackedChannelsBmp.h"
#include "PictureStructure.h"

#include "raster/ImageConversion.h"

#include <QBuffer>
#include <QImageReader>

namespace app {

namespace {

// A set `failure` comes with a null `image`; an empty one does not promise pixels, so
// decodePicture() still checks the dimensions.
struct Decode
{
    QImage image;
    QString failure;
};

Decode decodeOnce(QBuffer &buffer, const QByteArray &format)
{
    buffer.seek(0);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    QImage image;
    DecoderMessages messages;
    const bool read = reader.read(&image);
    // Tested before the result of read(), so a harmful warning refuses even a picture Qt accepted,
    // and is the reason given when both fail.
    const QString warning = messages.firstHarmful();
    if (!warning.isEmpty())
        return {{}, damagedReason(warning)};
    if (!read)
        return {{}, damagedReason(reader.errorString())};
    return {image, {}};
}

} // namespace

DecodedPicture decodePicture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return refusedPicture(QStringLiteral("the file is empty"));
    // QBuffer keeps a pointer to a non-const array, so this copy must outlive `buffer`.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);

    QByteArray format;
    {
        DecoderMessages quiet;
        format = QImageReader::imageFormat(&buffer);
    }
    if (format.isEmpty())
        return refusedPicture(QStringLiteral("not a picture Qt can read"));
    const QString problem = structuralProblem(bytes, format);
    if (!problem.isEmpty())
        return refusedPicture(problem);
    if (format == "bmp") {
        const std::optional<BmpLayout> layout = bmpLayout(FileBytes(bytes));
        // structuralProblem() has already refused masks with gaps, which the decoder relies on.
        if (layout && layout->packedChannels && layout->width > 0 && layout->height > 0)
            return DecodedPicture{decodePackedChannelsBmp(bytes, *layout, TransparencyBackground), {}};
    }
    {
        DecoderMessages quiet;
        buffer.seek(0);
        QImageReader reader(&buffer, format);
        const QSize claimed = reader.size();
        // An invalid size means the reader reports none before decoding; the decoded image's sides
        // are tested below.
        if (claimed.isValid() && (claimed.width() > LargestPictureSide || claimed.height() > LargestPictureSide))
            return refusedPicture(tooLargeReason(claimed.width(), claimed.height()));
    }
    if (format == "png" && qtMisreadsPng(bytes))
        return decodePngWithLibpng(bytes, TransparencyBackground);

    const Decode decoded = decodeOnce(buffer, format);
    if (!decoded.failure.isEmpty())
        return refusedPicture(decoded.failure);
    const QImage &image = decoded.image;
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return refusedPicture(QStringLiteral("the picture is empty"));
    if (image.width() > LargestPictureSide || image.height() > LargestPictureSide)
        return refusedPicture(tooLargeReason(image.width(), image.height()));
    return DecodedPicture{platform::rasterOver(image, TransparencyBackground), {}};
}

void limitPictureAllocation()
{
    QImageReader::setAllocationLimit(DecoderAllocationLimitMegabytes);
}

} // namespace app
