#pragma once

#include "Failure.h"

#include <QString>

#include <cstdio>

namespace messages {

// A message for the user: "NAME: TEXT", NAME being the application's name
// (QCoreApplication::applicationName(), set at start-up).
QString programMessage(const QString &text);

// Every message that names a file or folder is made here, and every name
// in one has its control characters escaped (EscapedText.h), so that each
// message stays one line whatever the names hold. A reason never names a
// path.

// "NAME: cannot open picture 'PICTURE': REASON".
QString cannotOpenPictureMessage(const QString &picture, const QString &reason);
// The same, the reason being failureReason(failure) (FailureReason.h).
QString cannotOpenPictureMessage(const QString &picture, const Failure &failure);

// "NAME: cannot write 'OUTPUT': REASON".
QString cannotWriteMessage(const QString &output, const QString &reason);
QString cannotWriteMessage(const QString &output, const Failure &failure);

// "NAME: cannot read 'FILE': REASON", for a file that is not a picture.
QString cannotReadMessage(const QString &file, const QString &reason);

// "NAME: cannot write into 'FOLDER': REASON".
QString cannotWriteIntoMessage(const QString &folder, const QString &reason);

// "NAME: cannot render 'PICTURE': REASON".
QString cannotRenderMessage(const QString &picture, const QString &reason);

// Two pictures of one run that would be written under one name: the
// later one, `picture`, is not written to `output`, where `first` is:
// "NAME: cannot write 'OUTPUT' for 'PICTURE': the picture 'FIRST', given
// earlier, is written under that name".
QString writtenTwiceMessage(const QString &output, const QString &picture, const QString &first);

// `output` is the file of `input`, a picture the run reads, and is not
// replaced.
QString pictureKeptMessage(const QString &output, const QString &input);

// Writes `text` and a newline to `stream`, in the local encoding.
void printLine(std::FILE *stream, const QString &text);

} // namespace messages
