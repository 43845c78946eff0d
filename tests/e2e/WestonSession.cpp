/*
 * Runs a compositor as a child process and photographs its output. The constructor starts it and
 * polls until a first screenshot succeeds; failure is recorded in m_failure with m_running left
 * false, not thrown, so callers check isRunning() first. Clients and the screenshot tool share
 * environment(), which leads them to the same runtime folder and socket. The destructor stops the
 * process.
 */
#include "WestonSession.h"

#include "ScreenshotWait.h"

#include "ProgramEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace e2e {

WestonSession::WestonSession(int scale)
    : m_socket(QStringLiteral("kelvane-test"))
    , m_compositor(std::make_unique<QProcess>())
{
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty()) {
        m_failure = QStringLiteral("weston is not installed");
        return;
    }
    if (!m_runtimeDir.isValid()) {
        m_failure = QStringLiteral("no folder for XDG_RUNTIME_DIR");
        return;
    }
    // Wayland requires the runtime folder to be its owner's alone.
    QFile::setPermissions(m_runtimeDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    m_compositor->setProcessEnvironment(programEnvironment(Display::None, m_runtimeDir.path()));
    m_compositor->setProcessChannelMode(QProcess::MergedChannels);
    // Standard error is merged into this file too. A file needs no reader, and its tail explains a
    // failed start below.
    m_compositor->setStandardOutputFile(m_runtimeDir.filePath(QStringLiteral("weston.log")));
    m_compositor->start(QStringLiteral("weston"),
                        {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                         QStringLiteral("--socket=") + m_socket, QStringLiteral("--width=1024"),
                         QStringLiteral("--height=768"), QStringLiteral("--scale=") + QString::number(scale),
                         QStringLiteral("--idle-time=0"), QStringLiteral("--no-config"), QStringLiteral("--debug")});
    if (!m_compositor->waitForStarted(10000)) {
        m_failure = QStringLiteral("weston did not start: ") + m_compositor->errorString();
        return;
    }
    // Ready once its socket exists and a screenshot succeeds (the desktop
    // shell has drawn its background by then).
    QElapsedTimer waited;
    waited.start();
    const QString socketPath = m_runtimeDir.filePath(m_socket);
    // Ends early if the compositor exits. The limit is checked only between tries, so a slow
    // screenshot can overrun it.
    while (waited.elapsed() < 15000 && m_compositor->state() == QProcess::Running) {
        if (QFileInfo::exists(socketPath)) {
            // Set before the try because screenshot() returns a null image while this is false;
            // taken back if the try fails, so the next round starts over.
            m_running = true;
            if (!screenshot().isNull())
                return;
            m_running = false;
        }
        QThread::msleep(100);
    }
    QFile log(m_runtimeDir.filePath(QStringLiteral("weston.log")));
    log.open(QIODevice::ReadOnly);
    m_failure = QStringLiteral("weston did not become ready; its log ends: ") +
                QString::fromLocal8Bit(log.readAll().right(400));
}

WestonSession::~WestonSession()
{
    m_compositor->terminate();
    if (!m_compositor->waitForFinished(5000))
        m_compositor->kill();
    // Gives a killed process time to end before m_runtimeDir, destroyed after this body, removes
    // the folder it uses; returns at once if it has already ended.
    m_compositor->waitForFinished(5000);
}

QProcessEnvironment WestonSession::environment() const
{
    return programEnvironment(Display::Wayland, m_runtimeDir.path(), m_socket);
}

QImage WestonSession::screenshot() const
{
    if (!m_running)
        return {};
    // weston-screenshooter writes wayland-screenshot-<time>.png into its
    // working folder: one folder per shot, so the file is the only one.
    QTemporaryDir shotDir(m_runtimeDir.filePath(QStringLiteral("shot-XXXXXX")));
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.setWorkingDirectory(shotDir.path());
    tool.start(QStringLiteral("weston-screenshooter"), {});
    // A tool that cannot be started also ends here, since the wait then returns false.
    if (!tool.waitForFinished(15000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return {};
    const QStringList shots = QDir(shotDir.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    if (shots.size() != 1)
        return {};
    return QImage(shotDir.filePath(shots.front())).convertToFormat(QImage::Format_RGB32);
}

QImage WestonSession::screenshotWhen(const std::function<bool(const QImage &)> &done,
                                std::chrono::milliseconds timeout) const
{
    // `done` is also handed the null image of a failed shot, so it must cope with one.
    return e2e::screenshotWhen([this] { return screenshot(); }, done, timeout, std::chrono::milliseconds(100));
}

} // namespace e2e
