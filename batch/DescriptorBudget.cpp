#include "DescriptorBudget.h"

#include <QDir>

#include <sys/resource.h>

#include <algorithm>

namespace app {

namespace {

// A worker thread: its event dispatcher's descriptor, and the picture file
// and the pipe's two ends while it starts a decoder (writing a file takes
// one).
constexpr int PerThread = 4;

// What the main thread may open on top while it builds a window: a font
// configuration folder and file, a plugin.
constexpr int MainThreadRoom = 2;

// A lane's own: standard input, output and error, the output folder and
// its main thread's event dispatcher.
constexpr int LaneBase = 5;

// A lane, in the process that starts it: the pipe it answers on, and while
// it starts, the other end and its brief.
constexpr int PerLane = 1;
constexpr int LaneStarting = 2;

int openFileLimit()
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > 1 << 20)
        return 1 << 20;
    return int(limit.rlim_cur);
}

int openDescriptors()
{
    // Less "." and "..", and the folder's own descriptor while it is read.
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size()) - 1;
}

} // namespace

int freeDescriptors()
{
    return std::max(0, openFileLimit() - openDescriptors());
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

} // namespace app
