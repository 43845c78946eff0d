#include "PictureFormat.h"

#include "DecoderMessages.h"
#include "PictureStructure.h"
#include "TgaStructure.h"

#include <QBuffer>
#include <QImageReader>

namespace formats {

namespace {

// Whether `bytes` is a TGA Qt's reader takes, as a TGA 2.0 file, and its
// structure is whole.
bool readableTga(const QByteArray &bytes)
{
    if (structuralProblem(bytes, "tga"))
        return false;
    QByteArray data = asTga2(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    DecoderMessages quiet;
    return QImageReader(&buffer, "tga").canRead();
}

} // namespace

QByteArray pictureFormat(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QByteArray format;
    {
        DecoderMessages quiet;
        format = QImageReader::imageFormat(&buffer);
    }
    // An icon directory that does not hold up, or no format at all: a TGA
    // without an image ID begins as a CUR directory with no images does,
    // and Qt's content check takes an original TGA for none. One whose
    // header holds together is a TGA, whole or not, so that a damaged one
    // is refused in the TGA's own words.
    const bool brokenIcon = (format == "cur" || format == "ico") && structuralProblem(bytes, format);
    if ((format.isEmpty() || brokenIcon) && QImageReader::supportedImageFormats().contains("tga") &&
        (hasTgaHeader(FileBytes(bytes)) || readableTga(bytes)))
        return "tga";
    return format;
}

} // namespace formats
