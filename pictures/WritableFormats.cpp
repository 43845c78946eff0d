/*
 * Answers which picture formats can be written by asking Qt's image writers on each call, so no
 * list is kept here.
 */
#include "WritableFormats.h"

#include <QImageWriter>

namespace pictures {

bool isWritableFormat(const QByteArray &format)
{
    // The match is exact, byte for byte: "png" is found, "PNG" is not.
    return QImageWriter::supportedImageFormats().contains(format);
}

QStringList writableFormatNames()
{
    QStringList names;
    for (const QByteArray &format : QImageWriter::supportedImageFormats())
        names << QString::fromLatin1(format.toUpper());
    return names;
}

messages::Failure unwritableFormatFailure(const QString &format)
{
    messages::Failure failure = messages::Failure::withDetail(messages::FailureKind::UnwritableFormat, format);
    failure.formats = writableFormatNames();
    return failure;
}

} // namespace pictures
