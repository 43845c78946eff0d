#pragma once

#include "SystemReason.h"

#include <QString>
#include <QStringList>

namespace messages {

// What went wrong with a picture read or written, as the code that failed
// knows it. The terminal's words for it come from failureReason()
// (FailureReason.h) and a dialog's from the window's FailureText, both from
// the kind and its fields alone: no code reads the other's words.
enum class FailureKind {
    // Opening a file (and, for the first three, writing one).
    // A system call on the file or its folder failed: `error`, `access`.
    SystemError,
    // The path names a folder.
    Folder,
    // The path names neither a file nor a folder; `detail` says what, when
    // it is known ("a FIFO").
    NotRegularFile,
    EmptyFile,
    // The file is larger than any picture the program opens.
    FileTooLarge,
    // Reading the opened file failed: `error`.
    Unreadable,
    // Bytes held in memory could not be made a file to decode: `error`.
    NotHeld,
    StandardInputClosed,
    StandardInputIsTerminal,
    // Standard input could not be read, or not kept in a file: `error`.
    StandardInputNotRead,
    StandardInputNotKept,
    // Standard input holds more than `limit` megabytes.
    StandardInputTooLong,
    ClipboardEmpty,

    // The picture in it.
    NotAPicture,
    EndsEarly,
    // Its structure is whole but holds no image.
    NoImage,
    // It decodes to no pixels.
    EmptyPicture,
    // `detail` says what is damaged, in the program's words.
    Damaged,
    // It is valid but laid out in a way its reader cannot decode: `detail`
    // names the kind of picture ("TIFF pictures of 64-bit floating-point
    // samples").
    NotSupported,
    // It declares `width` x `height` pixels, past `sizeLimit`, whose value
    // is `limit`.
    TooLarge,
    // Its decode needs more memory than its declared size allows, or than
    // there is.
    OverMemoryBudget,
    OutOfMemory,

    // Its decoder process.
    // The process could not be started: `call` failed with `error`.
    DecoderNotStarted,
    // It could not be shut in its sandbox: `detail` says what failed.
    DecoderNotShutIn,
    // It was still at work after `limit` seconds.
    OutOfTime,
    // It was ended by the signal `status`.
    DecoderCrashed,
    // It ended with the exit status `status`.
    DecoderFailed,
    MalformedAnswer,

    // Writing a picture.
    // The format `detail` cannot be written; `formats` can.
    UnwritableFormat,
    // An icon of the format `detail` holds at most `limit` pixels a side,
    // and the picture is `width` x `height`.
    IconTooLarge,
    // An ICNS picture is a square of a power of two pixels a side, and the
    // picture is `width` x `height`.
    NotAnIcnsSquare,
    StandardOutputClosed,
    StandardOutputIsTerminal,
    // The output's name is a symbolic link to something other than a
    // stream.
    SymbolicLink,
    FolderNotWritable,
    ChangedWhileWritten,
    // The output is the picture being rendered.
    BeingRendered,
    AlreadyThere,

    // Anything else, in the words of whoever gave it (an image writer, the
    // decoder tests' probe): `detail`.
    Other,
};

// The limit on a picture's size that a TooLarge picture passes.
enum class SizeLimit { None, Width, Height, WidthAndHeight, Area };

// A failure: its kind and the fields that kind uses (see FailureKind); the
// others keep their defaults. A default failure is Other with no words,
// which says nothing: where something succeeded.
struct Failure
{
    FailureKind kind = FailureKind::Other;
    QString detail;
    // The system call that failed.
    QString call;
    // Its errno.
    int error = 0;
    Access access = Access::Reading;
    long long width = 0;
    long long height = 0;
    SizeLimit sizeLimit = SizeLimit::None;
    long long limit = 0;
    int status = 0;
    QStringList formats;

    static Failure of(FailureKind kind)
    {
        Failure failure;
        failure.kind = kind;
        return failure;
    }
    static Failure withDetail(FailureKind kind, const QString &detail)
    {
        Failure failure = of(kind);
        failure.detail = detail;
        return failure;
    }
    static Failure withError(FailureKind kind, int error)
    {
        Failure failure = of(kind);
        failure.error = error;
        return failure;
    }
    static Failure systemError(int error, Access access)
    {
        Failure failure = withError(FailureKind::SystemError, error);
        failure.access = access;
        return failure;
    }

    friend bool operator==(const Failure &, const Failure &) = default;
};

} // namespace messages
