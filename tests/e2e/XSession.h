#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace e2e {

// A real X server (Xvfb) of its own, started for one test and stopped with
// it, and the X tools the tests drive it with: xdotool for windows and
// clicks, ImageMagick's import for screenshots.
class XSession
{
public:
    // A server whose one screen has `screen`'s size.
    explicit XSession(QSize screen = QSize(1024, 768));
    ~XSession();

    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }
    const QString &display() const { return m_display; }
    // The environment for a program that should use this server.
    QProcessEnvironment environment() const;

    // Runs an X tool against this server; its standard output, or a null
    // QByteArray if it failed.
    QByteArray runTool(const QString &program, const QStringList &arguments, const QByteArray &input = {}) const;

    // The id of the window with exactly this title, waiting for it to appear.
    QString waitForWindow(const QString &title) const;
    QString windowName(const QString &window) const;
    // The window's client area in screen coordinates.
    QRect windowGeometry(const QString &window) const;
    // Asks the window to close, as a window manager's close button does.
    void closeWindow(const QString &window) const;

    void click(QPoint screenPosition) const;
    QImage screenshot() const;

    // Takes screenshots until `done` accepts one or `timeout` passes; returns the last.
    QImage screenshotWhen(const std::function<bool(const QImage &)> &done,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // For a failed test: the server's display and state, whether its socket
    // is there, and the last lines it wrote.
    std::string describe() const;

private:
    QString serverLog() const;

    // XDG_RUNTIME_DIR for the programs started on this server; the server's
    // own output goes to a file in it.
    QTemporaryDir m_runtimeFolder;
    std::unique_ptr<QProcess> m_server;
    QString m_display;
};

} // namespace e2e
