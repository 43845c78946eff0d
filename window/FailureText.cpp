/*
 * Turns a messages::Failure into a headline and an explanation for opening, pasting or saving. The
 * three public functions fill in the headline and hand the failure to plainWords(), which looks
 * for a fixed sentence by the failure's kind and, for system errors, by its errno value. A nullptr
 * from these lookups means only that no sentence fits, and asSentence() then makes one from
 * messages::failureReason(). The lookups return untranslated literals, marked for the translation
 * tools, and plainWords() translates them when it is called.
 */
#include "FailureText.h"

#include "formats/DecodedPicture.h"
#include "messages/EscapedText.h"
#include "messages/FailureReason.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>

namespace window {

namespace {

using messages::Failure;
using messages::FailureKind;

// Chooses both the set of sentences and how an errno value is read; a paste counts as Opening.
enum class Doing { Opening, Saving };

// A failed system call's plain words where they are not the system's, or
// nullptr.
const char *systemErrorSentence(const Failure &failure, Doing doing)
{
    const bool opening = doing == Doing::Opening;
    switch (failure.error) {
    case EACCES:
    case EPERM:
        return opening ? QT_TRANSLATE_NOOP("FailureText", "You are not allowed to read the file.")
                       : QT_TRANSLATE_NOOP("FailureText", "You are not allowed to write there.");
    case ENOTDIR: return QT_TRANSLATE_NOOP("FailureText", "A part of its path is not a folder.");
    // When the access does not match the task, say ENOENT from a read during a save, neither
    // sentence would fit, so the break leads to nullptr and the general reason is shown instead.
    case ENOENT:
        // Not found: the file when reading, its folder when writing.
        if (opening && failure.access == messages::Access::Reading)
            return QT_TRANSLATE_NOOP("FailureText", "There is no such file.");
        if (!opening && failure.access == messages::Access::Writing)
            return QT_TRANSLATE_NOOP("FailureText", "Its folder does not exist.");
        break;
    default: break;
    }
    return nullptr;
}

// The plain words for a failure to open or paste a picture, or nullptr.
const char *openingSentence(const Failure &failure)
{
    // TooLarge has no case here because plainWords() answers it before it asks.
    switch (failure.kind) {
    case FailureKind::NotAPicture: return QT_TRANSLATE_NOOP("FailureText", "The file is not a picture.");
    case FailureKind::Damaged:
    case FailureKind::EndsEarly:
    case FailureKind::NoImage:
    case FailureKind::EmptyPicture:
    case FailureKind::MalformedAnswer:
    case FailureKind::DecoderCrashed:
    case FailureKind::DecoderFailed:
        // The technical details (a crash's signal, a library's message) are
        // for the terminal only.
        return QT_TRANSLATE_NOOP("FailureText", "The file is damaged or incomplete.");
    case FailureKind::NotSupported:
        return QT_TRANSLATE_NOOP("FailureText", "The picture is stored in a way this program cannot read.");
    case FailureKind::EmptyFile: return QT_TRANSLATE_NOOP("FailureText", "The file is empty.");
    case FailureKind::FileTooLarge:
        return QT_TRANSLATE_NOOP("FailureText", "The file is too large to be a picture that can be opened.");
    case FailureKind::OverMemoryBudget:
    case FailureKind::OutOfMemory: return QT_TRANSLATE_NOOP("FailureText", "The picture is too large to be opened.");
    case FailureKind::OutOfTime: return QT_TRANSLATE_NOOP("FailureText", "The picture took too long to read.");
    case FailureKind::DecoderNotStarted:
    case FailureKind::DecoderNotShutIn:
        return QT_TRANSLATE_NOOP("FailureText", "The picture could not be read safely on this computer.");
    // This may be nullptr too, for an errno value without a sentence, such as EIO.
    case FailureKind::SystemError: return systemErrorSentence(failure, Doing::Opening);
    case FailureKind::Folder: return QT_TRANSLATE_NOOP("FailureText", "It is a folder, not a file.");
    case FailureKind::NotRegularFile: return QT_TRANSLATE_NOOP("FailureText", "It is not an ordinary file.");
    case FailureKind::ClipboardEmpty: return QT_TRANSLATE_NOOP("FailureText", "The clipboard holds no picture.");
    // A kind added without a case here still gets a text, through asSentence().
    default: return nullptr;
    }
}

// The plain words for a failure to save a picture, or nullptr.
const char *savingSentence(const Failure &failure)
{
    switch (failure.kind) {
    case FailureKind::SystemError: return systemErrorSentence(failure, Doing::Saving);
    case FailureKind::FolderNotWritable:
        return QT_TRANSLATE_NOOP("FailureText", "You are not allowed to write in its folder.");
    case FailureKind::Folder: return QT_TRANSLATE_NOOP("FailureText", "It is a folder.");
    case FailureKind::NotRegularFile: return QT_TRANSLATE_NOOP("FailureText", "It is not an ordinary file.");
    // Kinds that come from reading a picture, such as Damaged, end here when saving and take the
    // general reason.
    default: return nullptr;
    }
}

// A failure without plain words of its own, as a sentence of the
// terminal's reason.
QString asSentence(const Failure &failure)
{
    QString reason = messages::withControlsEscaped(messages::failureReason(failure).trimmed());
    if (reason.isEmpty())
        return QCoreApplication::translate("FailureText", "The reason is not known.");
    // The empty check has to come first, as there would be no first character to change. A reason
    // that reads "disk full" here leaves as "Disk full.".
    reason[0] = reason[0].toUpper();
    if (!reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    return reason;
}

// Why `failure` happened, in plain words for a dialog: the one place they
// are made.
QString plainWords(const Failure &failure, Doing doing)
{
    // Kept out of the lookups because it carries numbers, which a bare literal cannot. The area
    // limit is shown in whole millions, as the division drops the rest: 2'500'000 would read as 2.
    if (failure.kind == FailureKind::TooLarge)
        return QCoreApplication::translate(
                   "FailureText",
                   "The picture is %1 × %2 pixels; the largest that can be opened is %3 on a side and %4 million pixels.")
            .arg(failure.width)
            .arg(failure.height)
            .arg(formats::LargestPictureSide)
            .arg(formats::LargestPictureArea / 1'000'000);
    const char *sentence = doing == Doing::Opening ? openingSentence(failure) : savingSentence(failure);
    // The context must be the one given in the QT_TRANSLATE_NOOP marks, or the sentence would not
    // be found and would stay untranslated.
    return sentence ? QCoreApplication::translate("FailureText", sentence) : asSentence(failure);
}

// “cut.png”: the file's name alone, which the window's title also shows.
QString quotedName(const QString &path)
{
    // The third text is a note for translators and is not shown to the user.
    return QCoreApplication::translate("FailureText", "“%1”", "a file's name in a sentence")
        .arg(messages::withControlsEscaped(QFileInfo(path).fileName()));
}

} // namespace

FailureText cannotOpenText(const QString &path, const Failure &failure)
{
    // The name goes in by the only arg() call on this text, so a "%1" within a file's name is not
    // filled in again.
    return {QCoreApplication::translate("FailureText", "Cannot open %1.").arg(quotedName(path)),
            plainWords(failure, Doing::Opening)};
}

FailureText cannotPasteText(const Failure &failure)
{
    // There is no path to name here; the explanation comes from the opening sentences, which
    // include the one for ClipboardEmpty.
    return {QCoreApplication::translate("FailureText", "Cannot paste the picture."),
            plainWords(failure, Doing::Opening)};
}

FailureText cannotSaveText(const QString &path, const Failure &failure)
{
    return {QCoreApplication::translate("FailureText", "Cannot save %1.").arg(quotedName(path)),
            plainWords(failure, Doing::Saving)};
}

} // namespace window
