#include "FolderPipeline.h"

#include "BandedView.h"
#include "OnePictureRender.h"
#include "StopRequest.h"
#include "formats/DecodedPicture.h"
#include "decoder/DecoderProcess.h"
#include "messages/Messages.h"
#include "pictures/PathNames.h"
#include "pictures/PictureOutput.h"

#include <QThreadPool>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace batch {

namespace {

// What a worker hands back to the main thread.
struct Finished
{
    enum class Step { Decoded, Written };
    Step step = Step::Decoded;
    std::size_t index = 0;
    // Decoded: the picture, or why there is none.
    formats::DecodedPicture decoded;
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

// Writing goes before decoding more, so that rendered views do not pile up.
constexpr int WritePriority = 1;

// While the views being written hold more than this for each worker, no
// more pictures are begun: the largest pictures then go a few at a time
// (a 4096 x 4096 picture's view alone takes 134 MB).
constexpr std::size_t WritingBytesPerThread = std::size_t(128) << 20;

class FolderRun
{
public:
    FolderRun(const FolderRender &render, const std::vector<FolderOutput> &outputs, const FolderTarget &target,
              int threads, threads::WorkerPool &renderPool, FolderReport &report)
        : m_render(render), m_outputs(outputs), m_target(target), m_renderPool(renderPool), m_report(report),
          m_inline(threads < 1)
    {
        // The main thread renders while the pool decodes and writes, and
        // enough pictures are on their way to keep both busy.
        m_pool.setMaxThreadCount(std::max(1, threads));
        m_limit = m_inline ? 1 : std::size_t(m_pool.maxThreadCount()) + 2;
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
            if (const QString problem = outputProblem(index); !problem.isEmpty()) {
                finish(index, problem);
                continue;
            }
            ++m_inFlight;
            perform([this, index, picture = m_render.pictures[index]] {
                m_queue.push({Finished::Step::Decoded, index, decoder::decodeInChild(picture), {}});
            });
        }
    }

    void handle(Finished finished)
    {
        const std::size_t index = finished.index;
        if (finished.step == Finished::Step::Written) {
            --m_inFlight;
            m_writingBytes -= finished.viewBytes;
            finish(index, finished.failure);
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
            finish(index, messages::cannotOpenPictureMessage(pictures::pictureName(m_render.pictures[index]), finished.decoded.failure));
            return;
        }
        m_report.rendering(index);
        if (BandedView::writesInBands(m_render.format.toUtf8())) {
            // Drawn and written band by band from the writing thread: only
            // the picture is held.
            // The render pool is used from the writing threads: its threads
            // are started from this thread, as when this thread renders,
            // not from a writing thread.
            m_renderPool.startThreads();
            const raster::Raster &picture = *finished.decoded.picture;
            const std::size_t pictureBytes =
                std::size_t(picture.width()) * std::size_t(picture.height()) * sizeof(raster::Colour);
            m_writingBytes += pictureBytes;
            perform([this, index, pictureBytes, picture = std::move(*finished.decoded.picture)] {
                m_queue.push({Finished::Step::Written, index, {}, writeInBands(index, picture), pictureBytes});
            }, WritePriority);
            return;
        }
        raster::Raster view =
            renderedView(std::move(*finished.decoded.picture), window::SourceBox::FitsPicture, m_render.angle,
                         m_render.crop, m_render.background, m_renderPool);
        const std::size_t viewBytes = std::size_t(view.width()) * std::size_t(view.height()) * sizeof(raster::Colour);
        m_writingBytes += viewBytes;
        perform([this, index, viewBytes, view = std::move(view)] {
            m_queue.push({Finished::Step::Written, index, {}, write(index, view), viewBytes});
        }, WritePriority);
    }

    // Runs `task` on the pool, or at once on this thread without one.
    template <typename Task>
    void perform(Task &&task, int priority = 0)
    {
        if (m_inline)
            task();
        else
            m_pool.start(std::forward<Task>(task), priority);
    }

    // Writes the view as the picture's file: the whole line saying why it
    // could not be, or empty. The rename that puts it in place refuses to
    // replace anything without --force, so that a file another program
    // made meanwhile is left alone; with it, what is there is replaced as
    // a whole, a symbolic link included, and never written through.
    QString write(std::size_t index, const raster::Raster &view) const
    {
        const FolderOutput &output = m_outputs[index];
        const pictures::WholeFileResult written =
            pictures::writePictureFile(view, m_render.format.toUtf8(), m_target.folder, output.name, replacing(), m_target.kept,
                                       m_render.background == raster::Transparent ? pictures::PictureAlpha::WhereTransparent
                                                                                  : pictures::PictureAlpha::None);
        return writtenMessage(index, written);
    }

    // The same for a picture drawn and encoded band by band on the render
    // pool, whose jobs the pictures being written take in turns.
    QString writeInBands(std::size_t index, const raster::Raster &picture) const
    {
        const FolderOutput &output = m_outputs[index];
        const BandedView banded(picture, m_render.angle, m_render.crop, m_render.background);
        const pictures::WholeFileResult written =
            pictures::writeWholeFile(m_target.folder, output.name, replacing(), m_target.kept,
                                     [&](QIODevice &device) { return banded.writePng(device, m_renderPool); });
        return writtenMessage(index, written);
    }

    QString writtenMessage(std::size_t index, const pictures::WholeFileResult &written) const
    {
        const FolderOutput &output = m_outputs[index];
        switch (written.outcome) {
        case pictures::WholeFileResult::Outcome::Written: return {};
        case pictures::WholeFileResult::Outcome::AlreadyThere: return alreadyThere(output.path);
        case pictures::WholeFileResult::Outcome::Kept: return keptPicture(output);
        case pictures::WholeFileResult::Outcome::Failed: break;
        }
        return messages::cannotWriteMessage(output.path, written.failure);
    }

    pictures::Replacing replacing() const
    {
        return m_render.replace == FolderRender::Replace::Existing ? pictures::Replacing::Allowed : pictures::Replacing::Nothing;
    }

    static QString alreadyThere(const QString &path)
    {
        return messages::cannotWriteMessage(path, QStringLiteral("it is already there (--force replaces it)"));
    }

    // The line for an output that is one of the run's pictures.
    QString keptPicture(const FolderOutput &output) const
    {
        struct stat there = {};
        if (::fstatat(m_target.folder, output.name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0)
            for (std::size_t i = 0; i < m_target.kept.size(); ++i)
                if (m_target.kept[i] == pictures::identityOf(there))
                    return messages::pictureKeptMessage(output.path, pictures::pictureName(m_target.keptPictures[i]));
        return messages::pictureKeptMessage(output.path, output.path);
    }

    // Why the picture need not be begun, looked at before its decode: a
    // file or link that is there is replaced only with --force; what is
    // neither never is, and nor is a picture of the run. The write looks
    // again.
    QString outputProblem(std::size_t index) const
    {
        const FolderOutput &output = m_outputs[index];
        struct stat there = {};
        if (::fstatat(m_target.folder, output.name.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0)
            return {};
        if (!S_ISREG(there.st_mode) && !S_ISLNK(there.st_mode))
            return messages::cannotWriteMessage(output.path, QStringLiteral("it is there and is not a regular file"));
        if (replacing() == pictures::Replacing::Nothing)
            return alreadyThere(output.path);
        if (pictures::isKept(m_target.kept, there))
            return keptPicture(output);
        return {};
    }

    void finish(std::size_t index, const QString &failure)
    {
        ++m_finished;
        m_report.finished(index, failure);
    }

    const FolderRender &m_render;
    const std::vector<FolderOutput> &m_outputs;
    const FolderTarget &m_target;
    threads::WorkerPool &m_renderPool;
    FolderReport &m_report;
    const bool m_inline;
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

void renderInThisProcess(const FolderRender &render, const std::vector<FolderOutput> &outputs,
                         const FolderTarget &target, int threads, threads::WorkerPool &renderPool,
                         FolderReport &report)
{
    FolderRun(render, outputs, target, threads, renderPool, report).run();
}

} // namespace batch
