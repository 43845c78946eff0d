#include "StopRequest.h"

#include <csignal>

namespace batch {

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
    action.sa_flags = SA_RESTART;
    for (const int signal : StopSignals) {
        // A signal the program was started with ignored stays ignored, as
        // nohup and a shell's background jobs ask.
        struct sigaction inherited = {};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

int stopRequest()
{
    return requested;
}

} // namespace batch
