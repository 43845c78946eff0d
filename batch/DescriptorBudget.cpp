#include "DescriptorBudget.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>

namespace batch {

namespace {

// A worker thread: its event dispatcher's descriptor, and the picture file,
// the pipe's two ends and the shared memory while it starts a decoder
// (writing a file takes one).
constexpr int PerThread = 5;

// What the main thread may open on top while it builds a window: a font
// configuration folder and file, a plugin.
constexpr int MainThreadRoom = 2;

// A lane's own: standard input, output and error, the output folder and
// its main thread's event dispatcher.
constexpr int LaneBase = 5;

// A lane, in the process that starts it: the pipe it answers on, and while
// it starts, both ends and its brief.
constexpr int PerLane = 1;
constexpr int LaneStarting = 3;

int openFileLimit()
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > 1 << 20)
        return 1 << 20;
    return int(limit.rlim_cur);
}

// The descriptors open below `limit`: the limit bounds the numbers a new
// descriptor may take, and those above it (inherited) take none of them.
int openDescriptorsBelow(int limit)
{
    DIR *folder = ::opendir("/proc/self/fd");
    if (!folder) {
        // Without /proc: each number asked in turn.
        int open = 0;
        for (int descriptor = 0; descriptor < limit; ++descriptor)
            open += ::fcntl(descriptor, F_GETFD) != -1;
        return open;
    }
    int open = 0;
    while (const dirent *entry = ::readdir(folder)) {
        char *end = nullptr;
        const long descriptor = std::strtol(entry->d_name, &end, 10);
        // The folder's own descriptor is closed again at once.
        open += end != entry->d_name && *end == '\0' && descriptor < limit && descriptor != ::dirfd(folder);
    }
    ::closedir(folder);
    return open;
}

} // namespace

int freeDescriptors()
{
    const int limit = openFileLimit();
    return std::max(0, limit - openDescriptorsBelow(limit));
}

int threadsWithin(int free, int wanted)
{
    return std::clamp((free - MainThreadRoom) / PerThread, 0, std::max(0, wanted));
}

int laneThreadsWithin(int wanted)
{
    return threadsWithin(openFileLimit() - LaneBase, wanted);
}

int lanesWithin(int free, int wanted)
{
    return std::clamp((free - LaneStarting) / PerLane, 0, std::max(0, wanted));
}

} // namespace batch
