#include "Messages.h"

#include "EscapedText.h"

#include <QCoreApplication>

namespace app {

QString programMessage(const QString &text)
{
    return QCoreApplication::applicationName() + QStringLiteral(": ") + text;
}

QString cannotOpenPictureMessage(const QString &picture, const QString &reason)
{
    return programMessage(QCoreApplication::translate("Messages", "cannot open picture '%1': %2").arg(withControlsEscaped(picture), reason));
}

void printLine(std::FILE *stream, const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
}

} // namespace app
