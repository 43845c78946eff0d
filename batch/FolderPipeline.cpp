#include "FolderPipeline.h"

#include "BatchRender.h"
#include "StopRequest.h"
#include "decoder/DecodedPicture.h"
#include "decoder/DecoderProcess.h"
#include "messages/Messages.h"
#include "pictures/PathKind.h"
#include "pictures/PathNames.h"
#include "pictures/PictureOutput.h"

#include <QFile>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace app {

namespace {

// What a worker hands back to the main thread.
struct Finished
{
    enum class Step { Decoded, Written };
    Step step = Step::Decoded;
    std::size_t index = 0;
    // Decoded: the picture, or why there is none.
    DecodedPicture decoded;
    // Written: why the file could not be written, or empty, and how large
    // the view was.
    QString failure;
    std::size_t viewBytes = 0;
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

QString cannotWrite(const QString &path, const QString &why)
{
    return programMessage(QStringLiteral("cannot write '%1': %2").arg(path, why));
}

// Writing goes before decoding more, so that rendered views do not pile up.
constexpr int WritePriority = 1;

// While the views being written hold more than this for each worker, no
// more pictures are begun: the largest pictures then go a few at a time
// (a 4096 x 4096 picture's view alone takes 134 MB).
constexpr std::size_t WritingBytesPerThread = std::size_t(128) << 20;

class FolderRun
{
public:
    FolderRun(const FolderRender &render, const std::vector<FolderOutput> &outputs, int threads,
              FolderReport &report)
        : m_render(render), m_outputs(outputs), m_report(report)
    {
        // The main thread renders while the pool decodes and writes, and
        // enough pictures are on their way to keep both busy.
        m_pool.setMaxThreadCount(std::max(1, threads));
        m_limit = std::size_t(m_pool.maxThreadCount()) + 2;
        m_writingLimit = std::size_t(m_pool.maxThreadCount()) * WritingBytesPerThread;
    }

    void run()
    {
        while (m_finished < m_outputs.size() && !(stopRequest() && m_inFlight == 0)) {
            startPictures();
            if (m_inFlight == 0)
                continue;
            if (std::optional<Finished> finished = m_queue.take(std::chrono::milliseconds(200)))
                handle(std::move(*finished));
            else
                m_report.idle();
        }
        m_pool.waitForDone();
    }

private:
    // Starts decoding the next pictures while fewer than the limit are on
    // their way; those refused from their names alone fail here.
    void startPictures()
    {
        while (!stopRequest() && m_next < m_outputs.size() && m_inFlight < m_limit &&
               (m_inFlight == 0 || m_writingBytes < m_writingLimit)) {
            const std::size_t index = m_next++;
            const FolderOutput &output = m_outputs[index];
            if (!output.refusal.isEmpty()) {
                finish(index, output.refusal);
                continue;
            }
            if (const QString problem = outputProblem(output.path); !problem.isEmpty()) {
                finish(index, cannotWrite(output.path, problem));
                continue;
            }
            ++m_inFlight;
            m_pool.start([this, index, picture = m_render.pictures[index]] {
                m_queue.push({Finished::Step::Decoded, index, decodeInChild(picture), {}});
            });
        }
    }

    void handle(Finished finished)
    {
        const std::size_t index = finished.index;
        if (finished.step == Finished::Step::Written) {
            --m_inFlight;
            m_writingBytes -= finished.viewBytes;
            finish(index, finished.failure.isEmpty() ? QString() : cannotWrite(m_outputs[index].path, finished.failure));
            return;
        }
        if (stopRequest()) {
            // Left as it is: what was asked to stop may have ended its
            // decoder too.
            --m_inFlight;
            return;
        }
        if (!finished.decoded.picture) {
            --m_inFlight;
            finish(index, cannotOpenPictureMessage(pictureName(m_render.pictures[index]), finished.decoded.reason));
            return;
        }
        m_report.rendering(index);
        platform::Raster view =
            renderedView(std::move(*finished.decoded.picture), SourceBox::FitsPicture, m_render.angle);
        const std::size_t viewBytes = std::size_t(view.width()) * std::size_t(view.height()) * sizeof(platform::Colour);
        m_writingBytes += viewBytes;
        m_pool.start([this, index, viewBytes, view = std::move(view)] {
            const QString &path = m_outputs[index].path;
            // Looked at again: another program may have made it meanwhile.
            QString failure = outputProblem(path);
            if (failure.isEmpty())
                failure = writePictureOutput(view, path);
            m_queue.push({Finished::Step::Written, index, {}, failure, viewBytes});
        }, WritePriority);
    }

    // Why the picture cannot be written to `path`: a file that is there is
    // replaced only with --force, and what is not a regular file never is.
    QString outputProblem(const QString &path) const
    {
        // A symbolic link, dangling or not, is not a regular file, so that
        // no link planted in the output folder sends a picture elsewhere.
        switch (lookAtPath(QFile::encodeName(path), Links::AreThemselves).kind) {
        case PathKind::Missing:
            return {};
        case PathKind::RegularFile:
            if (m_render.replace == FolderRender::Replace::Existing)
                return {};
            return QStringLiteral("it is already there (--force replaces it)");
        default:
            return QStringLiteral("it is there and is not a regular file");
        }
    }

    void finish(std::size_t index, const QString &failure)
    {
        ++m_finished;
        m_report.finished(index, failure);
    }

    const FolderRender &m_render;
    const std::vector<FolderOutput> &m_outputs;
    FolderReport &m_report;
    FinishedQueue m_queue;
    // Last, so that it is done with its work before the rest goes.
    QThreadPool m_pool;
    std::size_t m_limit = 1;
    std::size_t m_writingLimit = 0;
    std::size_t m_writingBytes = 0;
    std::size_t m_next = 0;
    std::size_t m_inFlight = 0;
    std::size_t m_finished = 0;
};

} // namespace

void renderInThisProcess(const FolderRender &render, const std::vector<FolderOutput> &outputs, int threads,
                         FolderReport &report)
{
    FolderRun(render, outputs, threads, report).run();
}

} // namespace app
