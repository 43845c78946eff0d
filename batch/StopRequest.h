#pragma once

namespace batch {

// A request to stop, by SIGINT (Ctrl+C), SIGTERM or SIGHUP, caught rather
// than ending the process at once, so that a batch render can finish the
// files it is writing and leave no part of one behind.
void catchStopRequests();

// The signal that asked to stop, or 0.
int stopRequest();

} // namespace batch
