#include "WritableFormats.h"

#include <QImageWriter>
#include <QStringList>

namespace app {

bool isWritableFormat(const QByteArray &format)
{
    return QImageWriter::supportedImageFormats().contains(format);
}

QString writableFormatNames()
{
    QStringList names;
    for (const QByteArray &format : QImageWriter::supportedImageFormats())
        names << QString::fromLatin1(format);
    return names.join(QStringLiteral(", "));
}

} // namespace app
