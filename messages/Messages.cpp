/*
 * Builds the whole lines the program prints about files and folders. Each message function escapes
 * the names it is given, adds the reason, and passes the text to programMessage for the
 * application's name in front. The overloads taking a Failure get their reason from failureReason
 * and hand over to the ones taking a string, so both forms read alike.
 */
#include "Messages.h"

#include "EscapedText.h"
#include "FailureReason.h"

#include <QCoreApplication>

namespace messages {

namespace {

// A name in a message: quoted, its control characters escaped.
QString quoted(const QString &name)
{
    return QLatin1Char('\'') + withControlsEscaped(name) + QLatin1Char('\'');
}

} // namespace

QString programMessage(const QString &text)
{
    return QCoreApplication::applicationName() + QStringLiteral(": ") + text;
}

QString cannotOpenPictureMessage(const QString &picture, const QString &reason)
{
    // The quotes are part of the text to translate, so the name is only escaped here; quoted()
    // would double them. A translation has to keep both place markers. Name and reason go in with
    // one arg() call, so a picture called "a%2.png" keeps its name.
    return programMessage(QCoreApplication::translate("Messages", "cannot open picture '%1': %2").arg(withControlsEscaped(picture), reason));
}

QString cannotOpenPictureMessage(const QString &picture, const Failure &failure)
{
    return cannotOpenPictureMessage(picture, failureReason(failure));
}

QString cannotWriteMessage(const QString &output, const QString &reason)
{
    return programMessage(QStringLiteral("cannot write %1: %2").arg(quoted(output), reason));
}

QString cannotWriteMessage(const QString &output, const Failure &failure)
{
    return cannotWriteMessage(output, failureReason(failure));
}

QString cannotReadMessage(const QString &file, const QString &reason)
{
    return programMessage(QStringLiteral("cannot read %1: %2").arg(quoted(file), reason));
}

QString cannotWriteIntoMessage(const QString &folder, const QString &reason)
{
    return programMessage(QStringLiteral("cannot write into %1: %2").arg(quoted(folder), reason));
}

QString cannotRenderMessage(const QString &picture, const QString &reason)
{
    return programMessage(QStringLiteral("cannot render %1: %2").arg(quoted(picture), reason));
}

QString writtenTwiceMessage(const QString &output, const QString &picture, const QString &first)
{
    // The order of the arguments follows the sentence: the output, the later picture that is left
    // out, then the earlier one.
    return programMessage(QStringLiteral("cannot write %1 for %2: the picture %3, given earlier, is written under that name")
                              .arg(quoted(output), quoted(picture), quoted(first)));
}

QString pictureKeptMessage(const QString &output, const QString &input)
{
    return programMessage(QStringLiteral("cannot write %1: it is the picture %2 of this run, which is never replaced")
                              .arg(quoted(output), quoted(input)));
}

void printLine(std::FILE *stream, const QString &text)
{
    // fputs, unlike fprintf, prints a percent sign in a name as it is. The converted bytes last
    // until the end of this statement, long enough for the call.
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
}

} // namespace messages
