#include "RenderLanes.h"

#include "FolderPipeline.h"
#include "StopRequest.h"
#include "drawing/WorkerPool.h"
#include "messages/Messages.h"
#include "pictures/PathNames.h"
#include "pictures/WriteAll.h"

#include <QCoreApplication>
#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace app {

namespace {

// A lane tells of each picture by its place among the lane's own pictures,
// in records of NUL-terminated fields: "R" and the place when its render
// begins, "F", the place and the line saying why it failed (empty when it
// was written) when it is done with.
constexpr char Rendering = 'R';
constexpr char Finished = 'F';

void send(const QByteArray &record)
{
    writeAll(STDOUT_FILENO, record.constData(), std::size_t(record.size()));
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

QByteArrayList laneArguments(const FolderRender &render, const std::vector<std::size_t> &pictures, int threads)
{
    QByteArrayList arguments{QFile::encodeName(QCoreApplication::applicationFilePath()),
                             QByteArrayLiteral("--render-lane"),
                             QByteArray::number(threads),
                             QByteArrayLiteral("--angle"),
                             QByteArray::number(qlonglong(render.angle)),
                             QByteArrayLiteral("--output-dir"),
                             QFile::encodeName(render.folder),
                             QByteArrayLiteral("--format"),
                             render.format.toUtf8()};
    if (render.replace == FolderRender::Replace::Existing)
        arguments << QByteArrayLiteral("--force");
    arguments << QByteArrayLiteral("--");
    for (const std::size_t index : pictures)
        arguments << QByteArray::fromStdString(render.pictures[index].native());
    return arguments;
}

// Starts the lane; why it could not be, or empty.
QString start(Lane &lane, const QByteArrayList &arguments)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    std::vector<char *> argv;
    QByteArrayList kept = arguments;
    for (QByteArray &argument : kept)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The running executable, even if its file has been replaced since.
    const int spawned = ::posix_spawn(&lane.pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (spawned != 0) {
        ::close(ends[0]);
        lane.pid = -1;
        return QString::fromLocal8Bit(std::strerror(spawned));
    }
    lane.answers = ends[0];
    return {};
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
// not tell of.
void finishLane(Lane &lane, const FolderRender &render, FolderReport &report, const QString &why)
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
        lane.pid = -1;
        if (WIFSIGNALED(status))
            reason = QString::fromLocal8Bit(strsignal(WTERMSIG(status)));
        else if (reason.isEmpty())
            reason = QStringLiteral("it ended with status %1").arg(WEXITSTATUS(status));
    }
    // After a stop request the rest are left untold: they were not begun.
    for (std::size_t place = 0; place < lane.pictures.size() && !stopRequest(); ++place)
        if (!lane.told[place])
            report.finished(lane.pictures[place],
                            programMessage(QStringLiteral("cannot render '%1': the process rendering it failed (%2)")
                                               .arg(pictureName(render.pictures[lane.pictures[place]]), reason)));
}

} // namespace

void renderInLanes(const FolderRender &render, const std::vector<FolderOutput> &outputs, int lanes, int threads,
                   FolderReport &report)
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
        if (const QString failure = start(lane, laneArguments(render, lane.pictures, threads)); !failure.isEmpty())
            finishLane(lane, render, report, failure);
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
                finishLane(lane, render, report, {});
                continue;
            }
            lane.unread.append(buffer.data(), count);
            readRecords(lane, report);
        }
    }
}

void runAsLane(const FolderRender &render, const std::vector<FolderOutput> &outputs)
{
    // The lanes share the cores: each renders on its share alone.
    drawing::WorkerPool::capSharedWorkers(render.laneThreads);
    LaneReport report;
    renderInThisProcess(render, outputs, render.laneThreads, report);
}

} // namespace app
