/*
 * Runs one decoder process beside the event loop and hands its result to a callback. Three events
 * can end the wait: the process's answer is read in full, the deadline passes, or the process
 * never ran. All of them go through complete(), which lets only the first one report.
 */
#include "PictureOpening.h"

#include "decoder/DecoderProcess.h"
#include "threads/WorkerPool.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

namespace window {

PictureOpening::PictureOpening(const std::filesystem::path &path, std::function<void(formats::DecodedPicture)> done)
    : PictureOpening(std::make_unique<decoder::DecoderProcess>(path), std::move(done))
{
}

PictureOpening::PictureOpening(const QByteArray &bytes, std::function<void(formats::DecodedPicture)> done)
    : PictureOpening(std::make_unique<decoder::DecoderProcess>(bytes), std::move(done))
{
}

PictureOpening::PictureOpening(std::unique_ptr<decoder::DecoderProcess> process, std::function<void(formats::DecodedPicture)> done)
    : m_process(std::move(process)), m_done(std::move(done))
{
    if (!m_process->running()) {
        // Refused before any process started: still answer from the event
        // loop, as for every other outcome.
        QTimer::singleShot(0, this, [this] { complete(false); });
        return;
    }
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    m_busy = true;
    m_readable = new QSocketNotifier(m_process->answerDescriptor(), QSocketNotifier::Read, this);
    connect(m_readable, &QSocketNotifier::activated, this, &PictureOpening::readAnswer);
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] { complete(true); });
    m_deadline->start(decoder::DecoderProcess::Deadline);
}

PictureOpening::~PictureOpening()
{
    // Before the process and its pipe go.
    delete m_readable;
    // Override cursors stack, so the one pushed is popped here only if complete() has not done so.
    if (m_busy)
        QGuiApplication::restoreOverrideCursor();
}

void PictureOpening::readAnswer()
{
    // The answer may arrive in pieces; until readAvailable() returns true the notifier stays on
    // and calls again.
    if (m_process->readAvailable())
        complete(false);
}

void PictureOpening::complete(bool timedOut)
{
    // An empty m_done marks an opening that has already reported.
    if (!m_done)
        return;
    if (m_readable)
        m_readable->setEnabled(false);
    if (m_deadline)
        m_deadline->stop();
    if (m_busy) {
        QGuiApplication::restoreOverrideCursor();
        m_busy = false;
    }
    // The picture's check in bands on the workers the window draws with.
    formats::DecodedPicture decoded = m_process->finish(timedOut, &threads::WorkerPool::shared());
    // `done` may destroy this object.
    auto done = std::move(m_done);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly for the
    // test above.
    m_done = nullptr;
    done(std::move(decoded));
}

} // namespace window
