#include "TransparentFormats.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>

namespace pictures {

namespace {

// Whether a picture with a transparent pixel beside an opaque one reads back
// so from `format`.
bool keepsTransparentPixel(const QByteArray &format)
{
    // Sixteen pixels a side: the smallest an Apple icon holds.
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(qRgba(20, 120, 220, 255));
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture))
        return false;
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QImage read = reader.read();
    return !read.isNull() && read.width() == 16 && read.hasAlphaChannel() && qAlpha(read.pixel(0, 0)) == 0 &&
           qAlpha(read.pixel(1, 1)) == 255;
}

const QList<QByteArray> &transparentFormats()
{
    static const QList<QByteArray> formats = [] {
        QList<QByteArray> holding;
        for (const QByteArray &format : QImageWriter::supportedImageFormats())
            if (keepsTransparentPixel(format))
                holding << format;
        return holding;
    }();
    return formats;
}

// Their names, in capitals as formats are written: "PNG", "TIFF", ...
QStringList transparentFormatNames()
{
    QStringList names;
    for (const QByteArray &format : transparentFormats())
        names << QString::fromLatin1(format.toUpper());
    return names;
}

} // namespace

bool holdsTransparency(const QByteArray &format)
{
    return transparentFormats().contains(format.toLower());
}

QString transparencyProblem(const QByteArray &format)
{
    if (holdsTransparency(format))
        return {};
    return QStringLiteral("%1 pictures hold no transparency; these formats can: %2")
        .arg(QString::fromLatin1(format.toUpper()), transparentFormatNames().join(QStringLiteral(", ")));
}

} // namespace pictures
