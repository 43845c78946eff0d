#include "StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

namespace pictures {

namespace {

bool closedAtStart[3] = {false, false, false};

} // namespace

void openClosedStandardStreams()
{
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1)
            continue;
        closedAtStart[descriptor] = true;
        // The lowest free number is this one: the lower ones are open.
        const int opened = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != descriptor) {
            ::dup2(opened, descriptor);
            ::close(opened);
        }
    }
}

bool wasClosedAtStart(int descriptor)
{
    return descriptor >= 0 && descriptor < 3 && closedAtStart[descriptor];
}

} // namespace pictures
