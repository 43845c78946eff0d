#pragma once

#include "Failure.h"

#include <QString>

namespace messages {

// The reason a message on the terminal gives for `failure` (Messages.h), in
// the program's words and in lower case: "no such file", "the picture is
// damaged (part of it is missing)", "the picture is 20000 x 100 pixels;
// its width is larger than 16384". The one place these words are made.
QString failureReason(const Failure &failure);

} // namespace messages
