#include "RenderLanes.h"

#include "DescriptorBudget.h"
#include "FolderPipeline.h"
#include "StopRequest.h"
#include "threads/WorkerPool.h"
#include "messages/Messages.h"
#include "messages/SystemReason.h"
#include "pictures/PathNames.h"
#include "pictures/WholeFile.h"
#include "pictures/WriteAll.h"
#include "processes/ChildHandshake.h"
#include "processes/OwnChild.h"

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace batch {

namespace {

// The option a lane is started with, before the token of
// processes/ChildHandshake.h.
constexpr char LaneOption[] = "--render-lane";

// Where a lane finds the output folder.
constexpr int LaneFolderDescriptor = 3;

// A lane tells of each picture by its place among the lane's own pictures,
// in records of NUL-terminated fields: "R" and the place when its render
// begins, "F", the place and the line saying why it failed (empty when it
// was written) when it is done with.
constexpr char Rendering = 'R';
constexpr char Finished = 'F';

void send(const QByteArray &record)
{
    pictures::writeAll(STDOUT_FILENO, record.constData(), std::size_t(record.size()));
}

class LaneReport : public FolderReport
{
public:
    void rendering(std::size_t index) override
    {
        send(QByteArray(1, Rendering) + QByteArray::number(qulonglong(index)) + '\0');
    }
    void finished(std::size_t index, const QString &failure) override
    {
        send(QByteArray(1, Finished) + QByteArray::number(qulonglong(index)) + '\0' + failure.toUtf8() + '\0');
    }
};

struct Lane
{
    pid_t pid = -1;
    int answers = -1;
    // The lane's pictures, by their place among all pictures.
    std::vector<std::size_t> pictures;
    std::vector<bool> told;
    QByteArray unread;
};

// The lane's brief (LaneBrief.h) in a file of its own, read from its
// start; -1 with errno set when it cannot be made.
int briefFile(const QByteArray &brief)
{
    const int file = ::memfd_create("kelvane-bitmap lane brief", MFD_CLOEXEC);
    if (file < 0)
        return -1;
    if (!pictures::writeAll(file, brief.constData(), std::size_t(brief.size())) || ::lseek(file, 0, SEEK_SET) != 0) {
        const int error = errno;
        ::close(file);
        errno = error;
        return -1;
    }
    return file;
}

// Starts the lane, in the one form a lane is recognised by: its brief on
// standard input, its answers on standard output, standard error on
// /dev/null (nothing but its answers may reach the user), the output
// folder as descriptor 3, nothing else open. Why it could not be, or empty.
QString start(Lane &lane, const QByteArray &brief, int folder)
{
    const int briefed = briefFile(brief);
    if (briefed < 0)
        return messages::systemReason(errno);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(briefed);
        return messages::systemReason(error);
    }
    processes::FileActions descriptors;
    descriptors.duplicate(briefed, STDIN_FILENO);
    descriptors.duplicate(ends[1], STDOUT_FILENO);
    descriptors.open(STDERR_FILENO, "/dev/null", O_WRONLY);
    descriptors.duplicate(folder, LaneFolderDescriptor);
    descriptors.closeFrom(LaneFolderDescriptor + 1);
    // A stop signal the program was started with ignored (nohup, a shell's
    // background job) stays ignored in the lane too, as in this process.
    const auto [pid, spawned] = processes::startOwnChild(LaneOption, {}, descriptors, StopSignals);
    ::close(ends[1]);
    ::close(briefed);
    if (spawned != 0) {
        ::close(ends[0]);
        return messages::systemReason(spawned);
    }
    lane.pid = pid;
    lane.answers = ends[0];
    return {};
}

LaneBrief briefFor(const FolderRender &render, const FolderTarget &target, const Lane &lane, int threads)
{
    LaneBrief brief{render, threads, target.kept, target.keptPictures};
    brief.render.pictures.clear();
    for (const std::size_t index : lane.pictures)
        brief.render.pictures.push_back(render.pictures[index]);
    return brief;
}

// Reads all of standard input, a file: none when it cannot.
std::optional<QByteArray> readStandardInput()
{
    QByteArray bytes;
    std::array<char, 65536> buffer;
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return bytes;
        bytes.append(buffer.data(), count);
    }
}

// Hands each whole record the lane has sent to `report`.
void readRecords(Lane &lane, FolderReport &report)
{
    for (;;) {
        const qsizetype kindEnd = lane.unread.indexOf('\0');
        if (kindEnd < 0)
            return;
        const char kind = lane.unread.front();
        bool number = false;
        const std::size_t place = lane.unread.mid(1, kindEnd - 1).toULongLong(&number);
        if (!number || place >= lane.pictures.size()) {
            lane.unread.clear();
            return;
        }
        if (kind == Rendering) {
            lane.unread.remove(0, kindEnd + 1);
            report.rendering(lane.pictures[place]);
            continue;
        }
        const qsizetype lineEnd = lane.unread.indexOf('\0', kindEnd + 1);
        if (lineEnd < 0)
            return;
        const QString failure = QString::fromUtf8(lane.unread.mid(kindEnd + 1, lineEnd - kindEnd - 1));
        lane.unread.remove(0, lineEnd + 1);
        if (kind == Finished && !lane.told[place]) {
            lane.told[place] = true;
            report.finished(lane.pictures[place], failure);
        }
    }
}

// Collects the lane once it has closed its end; fails every picture it did
// not tell of. A lane that ended abnormally may have left temporary files
// in the output folder, open at `folder`: they go.
void finishLane(Lane &lane, const FolderRender &render, int folder, FolderReport &report, const QString &why)
{
    if (lane.answers >= 0) {
        ::close(lane.answers);
        lane.answers = -1;
    }
    QString reason = why;
    if (lane.pid > 0) {
        int status = 0;
        while (::waitpid(lane.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(status) || WEXITSTATUS(status) != 0)
            pictures::removeTemporariesOf(folder, lane.pid);
        lane.pid = -1;
        if (WIFSIGNALED(status))
            reason = messages::asReason(QString::fromLocal8Bit(strsignal(WTERMSIG(status))));
        else if (reason.isEmpty())
            reason = QStringLiteral("it ended with status %1").arg(WEXITSTATUS(status));
    }
    // After a stop request the rest are left untold: they were not begun.
    for (std::size_t place = 0; place < lane.pictures.size() && !stopRequest(); ++place)
        if (!lane.told[place])
            report.finished(lane.pictures[place],
                            messages::cannotRenderMessage(pictures::pictureName(render.pictures[lane.pictures[place]]),
                                                QStringLiteral("the process rendering it failed (%1)").arg(reason)));
}

} // namespace

void renderInLanes(const FolderRender &render, const std::vector<FolderOutput> &outputs, const FolderTarget &target,
                   int lanes, int threads, FolderReport &report)
{
    std::vector<Lane> running(std::size_t(std::max(1, lanes)));
    std::size_t next = 0;
    for (std::size_t index = 0; index < outputs.size(); ++index) {
        // Refused from their names alone: no lane needs to see them.
        if (!outputs[index].refusal.isEmpty()) {
            report.finished(index, outputs[index].refusal);
            continue;
        }
        running[next].pictures.push_back(index);
        next = (next + 1) % running.size();
    }
    for (Lane &lane : running) {
        lane.told.assign(lane.pictures.size(), false);
        if (lane.pictures.empty())
            continue;
        if (const QString failure =
                start(lane, encodeLaneBrief(briefFor(render, target, lane, threads)), target.folder);
            !failure.isEmpty())
            finishLane(lane, render, target.folder, report, failure);
    }

    bool stopPassedOn = false;
    for (;;) {
        // A stop request may have reached this process alone.
        if (stopRequest() && !stopPassedOn) {
            for (const Lane &lane : running)
                if (lane.pid > 0)
                    ::kill(lane.pid, SIGTERM);
            stopPassedOn = true;
        }
        std::vector<pollfd> waiting;
        std::vector<Lane *> lanesWaiting;
        for (Lane &lane : running)
            if (lane.answers >= 0) {
                waiting.push_back({lane.answers, POLLIN, 0});
                lanesWaiting.push_back(&lane);
            }
        if (waiting.empty())
            return;
        const int ready = ::poll(waiting.data(), nfds_t(waiting.size()), 200);
        if (ready < 0 && errno != EINTR)
            return;
        if (ready <= 0) {
            report.idle();
            continue;
        }
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            if (waiting[i].revents == 0)
                continue;
            Lane &lane = *lanesWaiting[i];
            std::array<char, 65536> buffer;
            const ssize_t count = ::read(lane.answers, buffer.data(), buffer.size());
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0) {
                finishLane(lane, render, target.folder, report, {});
                continue;
            }
            lane.unread.append(buffer.data(), count);
            readRecords(lane, report);
        }
    }
}

std::optional<LaneBrief> laneBriefIfAsked(int argc, char **argv)
{
    if (!processes::startedAsChild(argc, argv, LaneOption) || argc != 2)
        return std::nullopt;
    std::optional<LaneBrief> brief;
    if (const std::optional<QByteArray> bytes = readStandardInput())
        brief = decodeLaneBrief(*bytes);
    // Nothing more is read there.
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::dup2(nothing, STDIN_FILENO);
    ::close(nothing);
    if (!brief)
        _exit(2);
    return brief;
}

int runAsLane(const LaneBrief &brief)
{
    const std::vector<FolderOutput> outputs =
        planFolderOutputs(brief.render.pictures, brief.render.folder, brief.render.format);
    catchStopRequests();
    const FolderTarget target{LaneFolderDescriptor, brief.kept, brief.keptPictures};
    // The lanes share the cores: each renders on its share alone.
    threads::WorkerPool renderPool(brief.threads);
    LaneReport report;
    renderInThisProcess(brief.render, outputs, target, threadsWithin(freeDescriptors(), brief.threads), renderPool,
                        report);
    return 0;
}

} // namespace batch
