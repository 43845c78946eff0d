#pragma once

#include "messages/FailureReason.h"

#include <ostream>

namespace messages {

// A failure in a test's report: its terminal reason, which names its kind
// and fields.
inline void PrintTo(const Failure &failure, std::ostream *out)
{
    *out << '"' << failureReason(failure).toStdString() << '"';
}

} // namespace messages
