#include "WritableFormats.h"

#include <QImageWriter>
#include <QStringList>

namespace pictures {

bool isWritableFormat(const QByteArray &format)
{
    return QImageWriter::supportedImageFormats().contains(format);
}

QString writableFormatNames()
{
    QStringList names;
    for (const QByteArray &format : QImageWriter::supportedImageFormats())
        names << QString::fromLatin1(format.toUpper());
    return names.join(QStringLiteral(", "));
}

QString unwritableFormatReason(const QString &format)
{
    return QStringLiteral("%1 pictures cannot be written; these formats can: %2")
        .arg(format.toUpper(), writableFormatNames());
}

} // namespace pictures
