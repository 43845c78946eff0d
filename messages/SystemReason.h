#pragma once

#include <QString>

namespace app {

// Whether a failed system call was reading an input or writing an output:
// some errors mean different things to the user for each.
enum class Access { Reading, Writing };

// A failed system call's errno in the words of the program's messages, for
// example "permission denied" or "no space left on the device".
QString systemReason(int error, Access access);

} // namespace app
