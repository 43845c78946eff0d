/*
 * Turns three signals into a number that running work polls between steps, so that it can end in
 * good order.
 */
#include "StopRequest.h"

#include <csignal>
#include <initializer_list>

namespace app {

namespace {

volatile std::sig_atomic_t requested = 0;

extern "C" void requestStop(int signal)
{
    requested = signal;
}

} // namespace

void catchStopRequests()
{
    struct sigaction action = {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    // Restartable system calls go on after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int stopRequest()
{
    return requested;
}

} // namespace app
