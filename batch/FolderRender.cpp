#include "FolderRender.h"

#include "DescriptorBudget.h"
#include "FolderOutputs.h"
#include "FolderPipeline.h"
#include "FolderReport.h"
#include "FolderTarget.h"
#include "RenderLanes.h"
#include "StopRequest.h"
#include "messages/FailureReason.h"
#include "messages/Messages.h"
#include "messages/SystemReason.h"
#include "messages/UsageMistake.h"
#include "pictures/FileIdentity.h"
#include "pictures/TransparentFormats.h"
#include "pictures/WritableFormats.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// How the pictures are spread over the cores. The window is made of Qt widgets,
// which may only be made on a process's main thread, so one process renders
// its pictures one after another there; the rest of each picture's work
// runs on a pool of worker threads, several pictures at once: opening and
// decoding it before its render, encoding and writing the view after it
// (FolderPipeline.h). Encoding a view as PNG takes several times as long as
// building the window and rendering it, yet with a pool on every core the
// one main thread was what held the run back (building each window copies
// its rasters several times), the more so on a busy machine. So the
// pictures are shared out among a few child processes, lanes, each with a
// main thread and a pool of its own (RenderLanes.h): about one lane for
// every three cores was the fastest, ahead of one process with a pool on
// every core and of a one-picture batch render for each picture on every
// core (see docs/performance.md).

namespace batch {

namespace {

// Why nothing can be written into `folder`, which is made if it is
// missing (its own folder must be there); empty if pictures can be written
// there.
QString folderProblem(const QString &folder)
{
    const auto cannot = [&](const QString &why) { return messages::cannotWriteIntoMessage(folder, why); };
    const QByteArray name = QFile::encodeName(folder);
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0 && ::mkdir(name.constData(), 0777) != 0 && errno != EEXIST)
        return cannot(messages::systemReason(errno, messages::Access::Writing));
    if (::stat(name.constData(), &status) != 0)
        return cannot(messages::systemReason(errno, messages::Access::Writing));
    if (!S_ISDIR(status.st_mode))
        return cannot(QStringLiteral("it is not a folder"));
    if (::access(name.constData(), W_OK | X_OK) != 0)
        return cannot(messages::systemReason(errno, messages::Access::Writing));
    return {};
}

QString formatProblem(const QString &format, std::uint32_t background)
{
    if (!pictures::isWritableFormat(format.toLatin1()))
        return messages::usageMistakeMessage(QStringLiteral("--format: ") +
                                             messages::failureReason(pictures::unwritableFormatFailure(format)));
    if (background == raster::Transparent)
        if (const QString problem = pictures::transparencyProblem(format.toLatin1()); !problem.isEmpty())
            return messages::usageMistakeMessage(QStringLiteral("--background transparent: ") + problem);
    return {};
}

// About one lane for every this many cores.
constexpr int CoresPerLane = 3;

// The run's pictures that are there, which no output may replace: all of
// them, in a run of one share too.
void keepPictures(const FolderRender &render, FolderTarget &target)
{
    for (const std::filesystem::path &picture : render.pictures)
        if (const std::optional<pictures::FileIdentity> identity =
                pictures::identityOfFile(QByteArray::fromStdString(picture.native()))) {
            target.kept.push_back(*identity);
            target.keptPictures.push_back(picture);
        }
}

// The pictures of `all` in its share, with their outputs, planned for every
// picture named so that a name two pictures would take goes to the first
// named, as in a run of them all.
void takeShare(const FolderRender &all, const std::vector<FolderOutput> &allOutputs, FolderRender &share,
               std::vector<FolderOutput> &outputs)
{
    share.pictures.clear();
    for (std::size_t i = 0; i < all.pictures.size(); ++i) {
        const QByteArray &name = allOutputs[i].name;
        if (isInShard(name.isEmpty() ? QByteArray::fromStdString(all.pictures[i].native()) : name, *all.shard)) {
            share.pictures.push_back(all.pictures[i]);
            outputs.push_back(allOutputs[i]);
        }
    }
}

// Where the summary goes, opened before any picture is begun: standard
// output, or a file that is none of the run's pictures or outputs, never
// written through a link; emptied once it is known to be one. -1, after its
// line, when it cannot be.
int openSummary(const FolderRender &render, const std::vector<FolderOutput> &outputs, const FolderTarget &target)
{
    if (render.summary == QLatin1String("-")) {
        // Stopping a reader of it must not end the run without a word.
        ::signal(SIGPIPE, SIG_IGN);
        return STDOUT_FILENO;
    }
    const auto refuse = [&](const QString &reason) {
        messages::printLine(stderr, messages::cannotWriteMessage(render.summary, reason));
        return -1;
    };
    const QString summaryPath = QFileInfo(render.summary).absoluteFilePath();
    for (const FolderOutput &output : outputs)
        if (!output.path.isEmpty() && QFileInfo(output.path).absoluteFilePath() == summaryPath)
            return refuse(QStringLiteral("a picture of the run is written there"));
    const int file = ::open(QFile::encodeName(render.summary).constData(),
                            O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666);
    if (file < 0)
        return refuse(messages::systemReason(errno, messages::Access::Writing));
    struct stat status = {};
    if (::fstat(file, &status) != 0 || pictures::isKept(target.kept, status) ||
        (S_ISREG(status.st_mode) && ::ftruncate(file, 0) != 0)) {
        const int error = errno;
        ::close(file);
        return pictures::isKept(target.kept, status) ? refuse(QStringLiteral("it is one of the run's pictures"))
                                                     : refuse(messages::systemReason(error, messages::Access::Writing));
    }
    return file;
}

} // namespace

int runFolderRender(const FolderRender &all)
{
    const std::vector<FolderOutput> allOutputs = planFolderOutputs(all.pictures, all.folder, all.format);
    FolderRender render = all;
    std::vector<FolderOutput> outputs;
    if (all.shard)
        takeShare(all, allOutputs, render, outputs);
    else
        outputs = allOutputs;
    catchStopRequests();
    if (const QString problem = formatProblem(render.format, render.background); !problem.isEmpty()) {
        messages::printLine(stderr, problem);
        return 2;
    }
    if (const QString problem = folderProblem(render.folder); !problem.isEmpty()) {
        messages::printLine(stderr, problem);
        return 2;
    }
    FolderTarget target;
    target.folder = ::open(QFile::encodeName(render.folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (target.folder < 0) {
        messages::printLine(stderr, messages::cannotWriteIntoMessage(
                                        render.folder, messages::systemReason(errno, messages::Access::Writing)));
        return 2;
    }
    keepPictures(all, target);
    std::optional<SummaryLines> summary;
    int summaryFile = -1;
    if (!render.summary.isEmpty()) {
        summaryFile = openSummary(render, allOutputs, target);
        if (summaryFile < 0) {
            ::close(target.folder);
            return 2;
        }
        summary.emplace(summaryFile);
    }
    QStringList outputNames;
    for (const FolderOutput &output : outputs)
        outputNames << output.path;
    ConsoleReport report(render.pictures, outputNames, summary ? &*summary : nullptr);
    const int cores = QThread::idealThreadCount();
    const auto toRender = std::count_if(outputs.begin(), outputs.end(), [](const FolderOutput &output) {
        return output.refusal.isEmpty();
    });
    // Within the limit on open files: fewer lanes, or threads, or none.
    const int free = freeDescriptors();
    const int wantedLanes = int(std::clamp<qsizetype>(cores / CoresPerLane, 1, std::max<qsizetype>(1, toRender)));
    const int laneThreads = laneThreadsWithin(std::max(1, cores / wantedLanes));
    const int lanes = laneThreads > 0 ? lanesWithin(free, wantedLanes) : 1;
    if (lanes > 1)
        renderInLanes(render, outputs, target, lanes, laneThreads, report);
    else
        renderInThisProcess(render, outputs, target, threadsWithin(free, cores), threads::WorkerPool::shared(),
                            report);
    ::close(target.folder);
    int status = report.summarise();
    if (summary && !summary->ok()) {
        messages::printLine(stderr, messages::cannotWriteMessage(
                                        render.summary, messages::systemReason(summary->error(), messages::Access::Writing)));
        status = std::max(status, 2);
    }
    if (summaryFile > STDOUT_FILENO)
        ::close(summaryFile);
    return status;
}

} // namespace batch
