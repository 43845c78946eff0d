#include "FolderRender.h"

#include "BatchRender.h"
#include "FolderOutputs.h"
#include "Messages.h"
#include "PictureFile.h"
#include "ProgressBar.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QThread>
#include <QThreadPool>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <malloc.h>
#include <deque>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

// How the pictures are spread over the cores. Form1 is made of Qt widgets,
// which may only be made on the main thread, so the render of every picture
// runs there, one after another; the rest of each picture's work runs on
// Qt's thread pool, several pictures at once: opening and decoding it
// (loadPictureFile) before its render, and encoding and writing the view
// (savePictureFile) after it. Encoding a view as PNG takes several times as
// long as building the window and rendering it, so the main thread keeps a
// whole pool of workers busy. Several child processes, each a one-picture
// batch render, were measured against this and were slower: each pays for
// starting the program and Qt, and their renders compete for the cores with
// the others' encoding (see the README's table).

namespace app {

namespace {

// What a worker hands back to the main thread.
struct Finished
{
    enum class Step { Decoded, Written };
    Step step = Step::Decoded;
    std::size_t index = 0;
    // Decoded: the picture, or why there is none.
    LoadedPicture decoded;
    // Written: why the file could not be written, or empty.
    QString failure;
};

// Hands finished steps from the workers to the main thread.
class FinishedQueue
{
public:
    void push(Finished finished)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished.push_back(std::move(finished));
        }
        m_ready.notify_one();
    }

    // The oldest finished step, waiting for one at most `wait`.
    std::optional<Finished> take(std::chrono::milliseconds wait)
    {
        std::unique_lock lock(m_mutex);
        if (!m_ready.wait_for(lock, wait, [this] { return !m_finished.empty(); }))
            return std::nullopt;
        Finished finished = std::move(m_finished.front());
        m_finished.pop_front();
        return finished;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Finished> m_finished;
};

enum class Existing { None, RegularFile, Other };

Existing existing(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return Existing::None;
    return S_ISREG(status.st_mode) ? Existing::RegularFile : Existing::Other;
}

QString cannotWrite(const QString &path, const QString &why)
{
    return programMessage(QStringLiteral("cannot write '%1': %2").arg(path, why));
}

QString systemReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return QStringLiteral("permission denied");
    case ENOENT: return QStringLiteral("its folder does not exist");
    case ENOTDIR: return QStringLiteral("a part of its path is not a folder");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Why nothing can be written into `folder`, which is made if it is
// missing (its own folder must be there); empty if pictures can be written
// there.
QString folderProblem(const QString &folder)
{
    const auto cannot = [&](const QString &why) {
        return programMessage(QStringLiteral("cannot write into '%1': %2").arg(folder, why));
    };
    const QByteArray name = QFile::encodeName(folder);
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0 && ::mkdir(name.constData(), 0777) != 0 && errno != EEXIST)
        return cannot(systemReason(errno));
    if (::stat(name.constData(), &status) != 0)
        return cannot(systemReason(errno));
    if (!S_ISDIR(status.st_mode))
        return cannot(QStringLiteral("it is not a folder"));
    if (::access(name.constData(), W_OK | X_OK) != 0)
        return cannot(systemReason(errno));
    return {};
}

QString formatProblem(const QString &format)
{
    if (QImageWriter::supportedImageFormats().contains(format.toLatin1()))
        return {};
    QStringList names;
    for (const QByteArray &name : QImageWriter::supportedImageFormats())
        names << QString::fromLatin1(name);
    return programMessage(QStringLiteral("--format: %1 pictures cannot be written; these formats can: %2")
                              .arg(format, names.join(QStringLiteral(", "))));
}

// Writing goes before decoding more, so that rendered views do not pile up.
constexpr int WritePriority = 1;

class FolderRun
{
public:
    FolderRun(const FolderRender &render, std::vector<FolderOutput> outputs)
        : m_render(render), m_outputs(std::move(outputs)), m_progress(stderr, int(m_outputs.size()))
    {
        // The main thread renders while the pool decodes and writes, and
        // enough pictures are on their way to keep both busy.
        m_pool.setMaxThreadCount(QThread::idealThreadCount());
        m_limit = std::size_t(m_pool.maxThreadCount()) + 2;
    }

    int run()
    {
        while (m_finished < m_outputs.size()) {
            startPictures();
            if (m_inFlight == 0)
                continue;
            m_progress.refresh();
            if (std::optional<Finished> finished = m_queue.take(std::chrono::milliseconds(200)))
                handle(std::move(*finished));
        }
        m_pool.waitForDone();
        m_progress.finish();
        printLine(stderr, programMessage(QStringLiteral("%1 rendered, %2 failed").arg(m_rendered).arg(m_failed)));
        return m_failed == 0 ? 0 : 2;
    }

private:
    // Starts decoding the next pictures while fewer than the limit are on
    // their way; those refused from their names alone fail here.
    void startPictures()
    {
        while (m_next < m_outputs.size() && m_inFlight < m_limit) {
            const std::size_t index = m_next++;
            const FolderOutput &output = m_outputs[index];
            if (!output.refusal.isEmpty()) {
                fail(output.refusal);
                continue;
            }
            if (const QString problem = outputProblem(output.path); !problem.isEmpty()) {
                fail(cannotWrite(output.path, problem));
                continue;
            }
            ++m_inFlight;
            m_pool.start([this, index, picture = m_render.pictures[index]] {
                m_queue.push({Finished::Step::Decoded, index, loadPictureFile(picture), {}});
            });
        }
    }

    void handle(Finished finished)
    {
        const std::size_t index = finished.index;
        const QString name = pictureName(m_render.pictures[index]);
        if (finished.step == Finished::Step::Written) {
            --m_inFlight;
            if (finished.failure.isEmpty())
                succeed();
            else
                fail(cannotWrite(m_outputs[index].path, finished.failure));
            return;
        }
        if (!finished.decoded.picture) {
            --m_inFlight;
            fail(cannotOpenPictureMessage(name, finished.decoded.reason));
            return;
        }
        m_progress.setCurrent(name);
        m_progress.refresh();
        platform::Raster view =
            renderedView(std::move(*finished.decoded.picture), SourceBox::FitsPicture, m_render.angle);
        m_pool.start([this, index, view = std::move(view)] {
            const QString &path = m_outputs[index].path;
            // Looked at again: another program may have made it meanwhile.
            QString failure = outputProblem(path);
            if (failure.isEmpty())
                failure = savePictureFile(view, path);
            m_queue.push({Finished::Step::Written, index, {}, failure});
        }, WritePriority);
    }

    // Why the picture cannot be written to `path`: a file that is there is
    // replaced only with --force, and what is not a regular file never is.
    QString outputProblem(const QString &path) const
    {
        switch (existing(path)) {
        case Existing::None:
            return {};
        case Existing::RegularFile:
            if (m_render.replace == FolderRender::Replace::Existing)
                return {};
            return QStringLiteral("it is already there (--force replaces it)");
        case Existing::Other:
            return QStringLiteral("it is there and is not a regular file");
        }
        return {};
    }

    void succeed()
    {
        ++m_rendered;
        finishOne();
    }

    void fail(const QString &line)
    {
        ++m_failed;
        m_progress.printLine(line);
        finishOne();
    }

    void finishOne()
    {
        ++m_finished;
        m_progress.setDone(int(m_finished));
        m_progress.refresh();
    }

    const FolderRender &m_render;
    const std::vector<FolderOutput> m_outputs;
    ProgressBar m_progress;
    FinishedQueue m_queue;
    // Last, so that it is done with its work before the rest goes.
    QThreadPool m_pool;
    std::size_t m_limit = 1;
    std::size_t m_next = 0;
    std::size_t m_inFlight = 0;
    std::size_t m_finished = 0;
    int m_rendered = 0;
    int m_failed = 0;
};

// Every picture's window allocates rasters of the same few sizes, and each
// one is freed once its picture is written. By default the C library hands
// such large blocks back to the system when they are freed and gets fresh
// ones for the next picture, which the system must clear page by page: that
// took the main thread, which every render runs on, nearly half its time.
// Kept in the heap instead, they are used again as they are.
void keepFreedMemory()
{
    constexpr int Large = 1 << 30;
    mallopt(M_MMAP_THRESHOLD, Large);
    mallopt(M_TRIM_THRESHOLD, Large);
}

} // namespace

int runFolderRender(const FolderRender &render)
{
    if (const QString problem = formatProblem(render.format); !problem.isEmpty()) {
        printLine(stderr, problem);
        return 2;
    }
    if (const QString problem = folderProblem(render.folder); !problem.isEmpty()) {
        printLine(stderr, problem);
        return 2;
    }
    keepFreedMemory();
    FolderRun run(render, planFolderOutputs(render.pictures, render.folder, render.format));
    return run.run();
}

} // namespace app
