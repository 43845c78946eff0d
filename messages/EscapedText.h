#pragma once

#include <QString>

namespace messages {

// `text` with every control character (C0, DEL and C1, including newline,
// tab and escape) and backslash written as a C-style escape: "\n", "\t",
// "\\", otherwise "\x1b" and the like. A name or reason shown on one line of
// a terminal stays one line and cannot move the cursor or change colours.
QString withControlsEscaped(const QString &text);

} // namespace messages
