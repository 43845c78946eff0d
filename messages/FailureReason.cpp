/*
 * Turns a Failure into the words that follow the colon in a terminal message. One switch on the
 * kind picks the sentence and fills it from the fields that kind uses; errno values go through
 * systemReason, and size limits through limitPassed. The results are fragments without a capital
 * or full stop, so that callers can put them after a name or inside brackets.
 */
#include "FailureReason.h"

#include <cstring>

namespace messages {

namespace {

constexpr long long Million = 1000000;

// A count of pixels as it is read: "100 million", or the number itself.
QString pixelCount(long long pixels)
{
    // Only whole millions are shortened: 100000000 reads "100 million", while 1500000 stays
    // "1500000".
    if (pixels >= Million && pixels % Million == 0)
        return QStringLiteral("%1 million").arg(pixels / Million);
    return QString::number(pixels);
}

// "its width is larger than 16384" and the like.
QString limitPassed(SizeLimit passed, long long limit)
{
    switch (passed) {
    case SizeLimit::Width: return QStringLiteral("its width is larger than %1").arg(limit);
    case SizeLimit::Height: return QStringLiteral("its height is larger than %1").arg(limit);
    case SizeLimit::WidthAndHeight: return QStringLiteral("its width and height are larger than %1").arg(limit);
    case SizeLimit::Area: return QStringLiteral("it has more than %1 pixels").arg(pixelCount(limit));
    // No words for None, so a TooLarge failure needs its sizeLimit set for its sentence to have an
    // ending.
    case SizeLimit::None: break;
    }
    return {};
}

// Shared by the Damaged kind and by the decoder's crash and failure, which the user therefore
// reads as damage to the picture.
QString damaged(const QString &detail)
{
    return QStringLiteral("the picture is damaged (%1)").arg(detail);
}

} // namespace

QString failureReason(const Failure &failure)
{
    switch (failure.kind) {
    // The access matters here: the same errno is worded differently for an input and an output.
    case FailureKind::SystemError: return systemReason(failure.error, failure.access);
    case FailureKind::Folder: return QStringLiteral("it is a folder");
    case FailureKind::NotRegularFile:
        if (failure.detail.isEmpty())
            return QStringLiteral("not a regular file");
        return QStringLiteral("not a regular file (%1)").arg(failure.detail);
    case FailureKind::EmptyFile: return QStringLiteral("the file is empty");
    case FailureKind::FileTooLarge: return QStringLiteral("the file is larger than any picture the program opens");
    // The form of systemReason without an access gives the bare system words. The other form may
    // itself answer "it cannot be read (...)", which would then stand twice in the sentence.
    case FailureKind::Unreadable: return QStringLiteral("it cannot be read (%1)").arg(systemReason(failure.error));
    case FailureKind::NotHeld: return QStringLiteral("it cannot be held (%1)").arg(systemReason(failure.error));
    case FailureKind::StandardInputClosed: return QStringLiteral("standard input is closed");
    case FailureKind::StandardInputIsTerminal: return QStringLiteral("standard input is a terminal, not a picture");
    case FailureKind::StandardInputNotRead:
        return QStringLiteral("standard input cannot be read (%1)").arg(systemReason(failure.error));
    case FailureKind::StandardInputNotKept:
        return QStringLiteral("standard input cannot be kept (%1)").arg(systemReason(failure.error));
    case FailureKind::StandardInputTooLong: return QStringLiteral("standard input holds more than %1 MB").arg(failure.limit);
    case FailureKind::ClipboardEmpty: return QStringLiteral("the clipboard holds no picture");

    case FailureKind::NotAPicture: return QStringLiteral("not a picture Qt can read");
    case FailureKind::EndsEarly: return QStringLiteral("the file ends before the picture does");
    case FailureKind::NoImage: return QStringLiteral("the picture holds no image");
    case FailureKind::EmptyPicture: return QStringLiteral("the picture is empty");
    case FailureKind::Damaged: return damaged(failure.detail);
    // The detail has to be a plural phrase for the sentence to read well, as in "TIFF pictures of
    // 64-bit floating-point samples are not supported".
    case FailureKind::NotSupported: return QStringLiteral("%1 are not supported").arg(failure.detail);
    case FailureKind::TooLarge:
        // For 20000 x 100 pixels with a Width limit of 16384, this gives "the picture is 20000 x
        // 100 pixels; its width is larger than 16384". The numbers go in before the text, so no
        // later arg() searches that text for place markers.
        return QStringLiteral("the picture is %1 x %2 pixels; %3")
            .arg(failure.width)
            .arg(failure.height)
            .arg(limitPassed(failure.sizeLimit, failure.limit));
    case FailureKind::OverMemoryBudget: return QStringLiteral("the picture needs more memory than its size allows");
    case FailureKind::OutOfMemory: return QStringLiteral("the picture needs more memory than there is");

    case FailureKind::DecoderNotStarted:
        // Both texts go in with one arg() call, so a percent sign in the first is not taken for a
        // place marker.
        return QStringLiteral("its decoder could not be started (%1: %2)").arg(failure.call, systemReason(failure.error));
    case FailureKind::DecoderNotShutIn: return QStringLiteral("its decoder could not be shut in (%1)").arg(failure.detail);
    case FailureKind::OutOfTime: return QStringLiteral("the picture could not be decoded within %1 s").arg(failure.limit);
    case FailureKind::DecoderCrashed:
        // strsignal's words are made to fit the sentence by asReason: "Segmentation fault" gives
        // "the picture is damaged (its decoder crashed: segmentation fault)".
        return damaged(QStringLiteral("its decoder crashed: %1")
                           .arg(asReason(QString::fromLocal8Bit(strsignal(failure.status)))));
    case FailureKind::DecoderFailed: return damaged(QStringLiteral("its decoder ended with status %1").arg(failure.status));
    case FailureKind::MalformedAnswer: return QStringLiteral("its decoder gave a malformed answer");

    case FailureKind::UnwritableFormat:
        // The format is shown in capitals, but the list of formats appears as the failure holds
        // it.
        return QStringLiteral("%1 pictures cannot be written; these formats can: %2")
            .arg(failure.detail.toUpper(), failure.formats.join(QStringLiteral(", ")));
    case FailureKind::IconTooLarge:
        // One arg() call fills both places marked %2, so the limit is given once: a limit of 256
        // reads "256 x 256".
        return QStringLiteral("an %1 picture holds at most %2 x %2 pixels, and this one is %3 x %4")
            .arg(failure.detail.toUpper())
            .arg(failure.limit)
            .arg(failure.width)
            .arg(failure.height);
    case FailureKind::NotAnIcnsSquare:
        return QStringLiteral("an ICNS picture is a square of 16, 32, 64, 128, 256, 512 or 1024 pixels a side, "
                              "and this one is %1 x %2")
            .arg(failure.width)
            .arg(failure.height);
    case FailureKind::StandardOutputClosed: return QStringLiteral("standard output is closed");
    case FailureKind::StandardOutputIsTerminal: return QStringLiteral("standard output is a terminal, not a file or a pipe");
    case FailureKind::SymbolicLink: return QStringLiteral("it is a symbolic link (name the file it leads to)");
    case FailureKind::FolderNotWritable: return QStringLiteral("its folder cannot be written to");
    case FailureKind::ChangedWhileWritten: return QStringLiteral("it changed while it was written");
    case FailureKind::BeingRendered: return QStringLiteral("it is the picture being rendered, which is never replaced");
    case FailureKind::AlreadyThere: return QStringLiteral("it is already there");

    // There is no default case, so a compiler that checks switches over enums can point out a kind
    // added without words. Other leaves the switch and gives its detail as it is, which is empty
    // for a default Failure.
    case FailureKind::Other: break;
    }
    return failure.detail;
}

} // namespace messages
