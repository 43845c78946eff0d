#include "PictureDecoder.h"

#include "DecoderMessages.h"
#include "PictureStructure.h"

#include <QBuffer>
#include <QImageReader>

#include <malloc.h>

#include <cstring>

namespace app {

namespace {

// Two fills that differ in every bit, so that any pixel left as it was
// allocated differs between the decodes.
constexpr unsigned char FirstFill = 0x5A;
constexpr unsigned char SecondFill = 0xA5;

// Makes glibc fill every block it hands out with `fill` (not calloc's), so
// that a decoder that allocates its own picture leaves a known pattern where
// it writes nothing. Other allocators ignore it; the prefilled picture below
// covers the decoders that write into the one they are given.
void fillAllocationsWith(unsigned char fill)
{
    mallopt(M_PERTURB, fill ^ 0xFF);
}

struct Decode
{
    QImage image;
    QString failure;
};

QString damaged(const QString &detail)
{
    return QStringLiteral("the picture is damaged (%1)").arg(detail);
}

Decode decodeOnce(QBuffer &buffer, const QByteArray &format, unsigned char fill)
{
    buffer.seek(0);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    QImage image;
    const QSize size = reader.size();
    if (size.isValid() && reader.imageFormat() != QImage::Format_Invalid) {
        image = QImage(size, reader.imageFormat());
        if (!image.isNull())
            std::memset(image.bits(), fill, std::size_t(image.sizeInBytes()));
    }
    fillAllocationsWith(fill);
    DecoderMessages messages;
    const bool read = reader.read(&image);
    fillAllocationsWith(0xFF);
    const QString warning = messages.firstHarmful();
    if (!warning.isEmpty())
        return {{}, damaged(warning)};
    if (!read)
        return {{}, damaged(reader.errorString())};
    return {image, {}};
}

// Row `y` of `image` as QImage::Format_RGB32. A row at a time: Qt converts
// a whole large picture on threads of its own, which the decoder process may
// not start.
QImage rgbRow(const QImage &image, int y)
{
    return image.copy(0, y, image.width(), 1).convertToFormat(QImage::Format_RGB32);
}

platform::Raster rasterOf(const QImage &image)
{
    platform::Raster raster(image.width(), image.height());
    // These two hold their colours as QImage::Format_RGB32 does.
    const bool direct = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    for (int y = 0; y < image.height(); ++y) {
        const QImage row = direct ? QImage() : rgbRow(image, y);
        const auto *in = reinterpret_cast<const QRgb *>(direct ? image.constScanLine(y) : row.constScanLine(0));
        platform::Colour *out = raster.row(y);
        for (int x = 0; x < image.width(); ++x)
            out[x] = platform::rgb(std::uint8_t(qRed(in[x])), std::uint8_t(qGreen(in[x])), std::uint8_t(qBlue(in[x])));
    }
    return raster;
}

// Whether the pixels of `a` and `b` agree, looking only at the bytes that
// hold pixels (rows may carry padding a decoder never writes).
bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    const std::size_t rowBytes = std::size_t(a.width()) * std::size_t(a.depth() / 8);
    for (int y = 0; y < a.height(); ++y) {
        // Below 8 bits a pixel the last byte of a row may hold padding bits.
        const bool same = a.depth() < 8 ? rgbRow(a, y) == rgbRow(b, y)
                                        : std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) == 0;
        if (!same)
            return false;
    }
    return true;
}

} // namespace

DecodedPicture decodePicture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return refusedPicture(QStringLiteral("the file is empty"));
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
    {
        DecoderMessages quiet;
        buffer.seek(0);
        QImageReader reader(&buffer, format);
        const QSize claimed = reader.size();
        if (claimed.isValid() && (claimed.width() > LargestPictureSide || claimed.height() > LargestPictureSide))
            return refusedPicture(tooLargeReason(claimed.width(), claimed.height()));
    }

    Decode first = decodeOnce(buffer, format, FirstFill);
    if (!first.failure.isEmpty())
        return refusedPicture(first.failure);
    if (first.image.isNull() || first.image.width() == 0 || first.image.height() == 0)
        return refusedPicture(QStringLiteral("the picture is empty"));
    if (first.image.width() > LargestPictureSide || first.image.height() > LargestPictureSide)
        return refusedPicture(tooLargeReason(first.image.width(), first.image.height()));
    const Decode second = decodeOnce(buffer, format, SecondFill);
    if (!second.failure.isEmpty())
        return refusedPicture(second.failure);
    if (!samePixels(first.image, second.image))
        return refusedPicture(damaged(QStringLiteral("part of it is missing")));
    return DecodedPicture{rasterOf(first.image), {}};
}

void limitPictureAllocation()
{
    QImageReader::setAllocationLimit(DecoderAllocationLimitMegabytes);
}

} // namespace app
