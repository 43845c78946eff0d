#include "FailureText.h"

#include "formats/DecodedPicture.h"
#include "messages/EscapedText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <span>

namespace window {

namespace {

enum class Doing { Opening, Saving };

struct PlainWords
{
    const char *reasonStart;
    const char *sentence;
};

// The reasons the decoder, the file system checks and the picture writer
// give, by how they start, in plain words. The decoder's technical details
// (a crash's signal, a library's message) are for the terminal only.
constexpr std::array OpeningWords{
    PlainWords{"not a picture", QT_TRANSLATE_NOOP("FailureText", "The file is not a picture.")},
    PlainWords{"the picture is damaged", QT_TRANSLATE_NOOP("FailureText", "The file is damaged or incomplete.")},
    PlainWords{"the file ends before the picture does",
               QT_TRANSLATE_NOOP("FailureText", "The file is damaged or incomplete.")},
    PlainWords{"the picture holds no image", QT_TRANSLATE_NOOP("FailureText", "The file is damaged or incomplete.")},
    PlainWords{"the picture is empty", QT_TRANSLATE_NOOP("FailureText", "The file is damaged or incomplete.")},
    PlainWords{"its decoder gave a malformed answer",
               QT_TRANSLATE_NOOP("FailureText", "The file is damaged or incomplete.")},
    PlainWords{"the file is empty", QT_TRANSLATE_NOOP("FailureText", "The file is empty.")},
    PlainWords{"the file is larger than any picture",
               QT_TRANSLATE_NOOP("FailureText", "The file is too large to be a picture that can be opened.")},
    PlainWords{"the picture needs more memory",
               QT_TRANSLATE_NOOP("FailureText", "The picture is too large to be opened.")},
    PlainWords{"the picture could not be decoded within",
               QT_TRANSLATE_NOOP("FailureText", "The picture took too long to read.")},
    PlainWords{"its decoder could not",
               QT_TRANSLATE_NOOP("FailureText", "The picture could not be read safely on this computer.")},
    PlainWords{"no such file", QT_TRANSLATE_NOOP("FailureText", "There is no such file.")},
    PlainWords{"permission denied", QT_TRANSLATE_NOOP("FailureText", "You are not allowed to read the file.")},
    PlainWords{"it is a folder", QT_TRANSLATE_NOOP("FailureText", "It is a folder, not a file.")},
    PlainWords{"not a regular file", QT_TRANSLATE_NOOP("FailureText", "It is not an ordinary file.")},
    PlainWords{"a part of its path is not a folder",
               QT_TRANSLATE_NOOP("FailureText", "A part of its path is not a folder.")},
    PlainWords{"the clipboard holds no picture", QT_TRANSLATE_NOOP("FailureText", "The clipboard holds no picture.")},
};

constexpr std::array SavingWords{
    PlainWords{"permission denied", QT_TRANSLATE_NOOP("FailureText", "You are not allowed to write there.")},
    PlainWords{"its folder does not exist", QT_TRANSLATE_NOOP("FailureText", "Its folder does not exist.")},
    PlainWords{"its folder cannot be written to",
               QT_TRANSLATE_NOOP("FailureText", "You are not allowed to write in its folder.")},
    PlainWords{"it is a folder", QT_TRANSLATE_NOOP("FailureText", "It is a folder.")},
    PlainWords{"not a regular file", QT_TRANSLATE_NOOP("FailureText", "It is not an ordinary file.")},
    PlainWords{"a part of its path is not a folder",
               QT_TRANSLATE_NOOP("FailureText", "A part of its path is not a folder.")},
};

// A reason none of the tables knows, as a sentence of its own.
QString asSentence(QString reason)
{
    reason = messages::withControlsEscaped(reason.trimmed());
    if (reason.isEmpty())
        return QCoreApplication::translate("FailureText", "The reason is not known.");
    reason[0] = reason[0].toUpper();
    if (!reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    return reason;
}

QString plainReason(const QString &reason, Doing doing)
{
    static const QRegularExpression tooLarge(QStringLiteral("^the picture is (\\d+) x (\\d+) pixels"));
    if (const QRegularExpressionMatch size = tooLarge.match(reason); size.hasMatch())
        return QCoreApplication::translate(
                   "FailureText",
                   "The picture is %1 × %2 pixels; the largest that can be opened is %3 on a side and %4 million pixels.")
            .arg(size.captured(1), size.captured(2))
            .arg(formats::LargestPictureSide)
            .arg(formats::LargestPictureArea / 1'000'000);
    const auto &words = doing == Doing::Opening ? std::span<const PlainWords>(OpeningWords)
                                                : std::span<const PlainWords>(SavingWords);
    for (const PlainWords &entry : words)
        if (reason.startsWith(QLatin1String(entry.reasonStart)))
            return QCoreApplication::translate("FailureText", entry.sentence);
    return asSentence(reason);
}

// “cut.png”: the file's name alone, which the window's title also shows.
QString quotedName(const QString &path)
{
    return QCoreApplication::translate("FailureText", "“%1”", "a file's name in a sentence")
        .arg(messages::withControlsEscaped(QFileInfo(path).fileName()));
}

} // namespace

FailureText cannotOpenText(const QString &path, const QString &reason)
{
    return {QCoreApplication::translate("FailureText", "Cannot open %1.").arg(quotedName(path)),
            plainReason(reason, Doing::Opening)};
}

FailureText cannotPasteText(const QString &reason)
{
    return {QCoreApplication::translate("FailureText", "Cannot paste the picture."),
            plainReason(reason, Doing::Opening)};
}

FailureText cannotSaveText(const QString &path, const QString &reason)
{
    return {QCoreApplication::translate("FailureText", "Cannot save %1.").arg(quotedName(path)),
            plainReason(reason, Doing::Saving)};
}

} // namespace window
