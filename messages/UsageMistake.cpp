/*
 * Words mistakes on the command line in two lines. The program's name is put before the first by
 * programMessage, and withHelpPointer then adds the second.
 */
#include "UsageMistake.h"

#include "EscapedText.h"
#include "Messages.h"

#include <QCoreApplication>

namespace messages {

QString usageMistakeMessage(const QString &why)
{
    return withHelpPointer(programMessage(why));
}

QString withHelpPointer(const QString &message)
{
    // arg() applies to the added line alone, so percent signs in the message are untouched.
    return message + QStringLiteral("\nTry '%1 --help'.").arg(QCoreApplication::applicationName());
}

QString unknownOptionMessage(const QString &typed, const QString &meant)
{
    QString why = QStringLiteral("unknown option '%1'").arg(withControlsEscaped(typed));
    if (!meant.isEmpty())
        why += QStringLiteral("; did you mean '%1'?").arg(meant);
    return usageMistakeMessage(why);
}

} // namespace messages
