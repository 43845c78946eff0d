#pragma once

#include <array>
#include <csignal>

namespace batch {

// The signals that ask a batch render to stop: Ctrl+C, SIGTERM, a hangup.
inline constexpr std::array<int, 3> StopSignals{SIGINT, SIGTERM, SIGHUP};

// A request to stop, by one of StopSignals, caught rather than ending the
// process at once, so that a batch render can finish the files it is
// writing and leave no part of one behind.
void catchStopRequests();

// The signal that asked to stop, or 0.
int stopRequest();

} // namespace batch
