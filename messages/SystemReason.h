#pragma once

#include <QString>

namespace messages {

// Whether a failed system call was reading an input or writing an output:
// some errors mean different things to the user for each.
enum class Access { Reading, Writing };

// A failed system call's errno in the words of the program's messages, for
// example "permission denied" or "no space left on the device".
QString systemReason(int error, Access access);

// A failed system call's errno in the system's own words, as a reason is
// written: "resource temporarily unavailable".
QString systemReason(int error);

// A reason given in another's words (strerror(), strsignal(), Qt's
// errorString(), a Qt warning) as the program's messages write reasons:
// starting in lower case, unless its first word is in capitals ("PNG ...")
// and so a name. Trailing full stops and spaces go too.
QString asReason(const QString &text);

} // namespace messages
