#pragma once

#include "messages/Failure.h"

#include <QString>

namespace window {

// What a dialog tells a person about something that failed: what could not
// be done ("Cannot open “cut.png”."), and why in plain words as its
// informative text ("The file is damaged or incomplete."). The terminal's
// one-line messages (Messages.h) say the same for scripts and stay as they
// are.
struct FailureText
{
    QString text;
    QString informativeText;
};

// Opening the picture at `path` failed for `failure`, as the decoder or the
// file system gave it.
FailureText cannotOpenText(const QString &path, const messages::Failure &failure);
// Pasting the clipboard's picture failed for `failure`.
FailureText cannotPasteText(const messages::Failure &failure);
// Saving to `path` failed for `failure`, as the picture writer gave it.
FailureText cannotSaveText(const QString &path, const messages::Failure &failure);

} // namespace window
