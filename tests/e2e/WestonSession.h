#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

namespace e2e {

// A headless Weston compositor of its own (pixman renderer, one output of
// 1024 x 768 logical pixels at a whole scale), started for one test with its
// own XDG_RUNTIME_DIR and socket, and stopped with it. Screenshots come from
// weston-screenshooter, which the compositor allows because it runs with
// --debug.
class WestonSession
{
public:
    explicit WestonSession(int scale = 1);
    ~WestonSession();

    WestonSession(const WestonSession &) = delete;
    WestonSession &operator=(const WestonSession &) = delete;

    bool isRunning() const { return m_running; }
    // Why the compositor did not start, for the test's skip message.
    const QString &failure() const { return m_failure; }

    // The environment for a program that should be a native Wayland client
    // of this compositor, with no X display to fall back to.
    QProcessEnvironment environment() const;

    // The whole output, in device pixels; null if the screenshot failed.
    QImage screenshot() const;

    // Takes screenshots until `done` accepts one or `timeout` passes; returns the last.
    QImage screenshotWhen(const std::function<bool(const QImage &)> &done,
                          std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;

private:
    QTemporaryDir m_runtimeDir;
    QString m_socket;
    std::unique_ptr<QProcess> m_compositor;
    bool m_running = false;
    QString m_failure;
};

} // namespace e2e
