#include "PictureFormat.h"

#include "DecoderMessages.h"
#include "PictureStructure.h"

#include <QBuffer>
#include <QImageReader>

namespace formats {

namespace {

// Formats whose content checks a file of the other may pass.
struct Lookalike
{
    QByteArray taken;
    QByteArray other;
};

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
    static const Lookalike lookalikes[] = {{"cur", "tga"}, {"ico", "tga"}};
    for (const Lookalike &lookalike : lookalikes) {
        if (format != lookalike.taken || !structuralProblem(bytes, format))
            continue;
        if (structuralProblem(bytes, lookalike.other))
            continue;
        DecoderMessages quiet;
        buffer.seek(0);
        if (QImageReader(&buffer, lookalike.other).canRead())
            return lookalike.other;
    }
    return format;
}

} // namespace formats
