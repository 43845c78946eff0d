#include "XSession.h"

#include "ScreenshotWait.h"

#include "ProgramEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>

namespace e2e {

namespace {

// Whether the server on `display` takes a client within `milliseconds`,
// trying every 50 ms.
bool takesClients(const QString &display, qint64 milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    do {
        xcb_connection_t *connection = xcb_connect(display.toLatin1().constData(), nullptr);
        const bool connected = !xcb_connection_has_error(connection);
        xcb_disconnect(connection);
        if (connected)
            return true;
        QThread::msleep(50);
    } while (waited.elapsed() < milliseconds);
    return false;
}

} // namespace

XSession::XSession(QSize screen)
{
    // A display number of its own, drawn at random from a range no desktop
    // uses, rather than the first free one: servers that the tests start
    // side by side (and a server killed before it removed its lock) would
    // otherwise race for :0, and two servers believing they own one display
    // take each other's socket. -displayfd tells when the server is ready,
    // and a client of the test's own connecting shows that it is. Without
    // -noreset the server resets whenever its last client goes, as each of
    // the tools' short connections does while the program is still
    // starting, and a program connecting during a reset is turned away.
    for (int attempt = 0; attempt < 8 && m_display.isEmpty(); ++attempt) {
        const int display = QRandomGenerator::global()->bounded(1000, 30000);
        m_server = std::make_unique<QProcess>();
        // Read by nobody while the test runs, a pipe could fill and stop the server.
        m_server->setStandardErrorFile(serverLog());
        m_server->start(QStringLiteral("Xvfb"),
                        {QStringLiteral(":%1").arg(display), QStringLiteral("-displayfd"), QStringLiteral("1"),
                         QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!m_server->waitForStarted(10000))
            continue;
        QElapsedTimer waited;
        waited.start();
        while (!m_server->canReadLine() && waited.elapsed() < 10000 && m_server->state() == QProcess::Running)
            m_server->waitForReadyRead(200);
        const QString number = QString::fromLatin1(m_server->readLine().trimmed());
        if (!number.isEmpty() && takesClients(QStringLiteral(":") + number, 10000))
            m_display = QStringLiteral(":") + number;
        else if (m_server->state() != QProcess::NotRunning) {
            m_server->kill();
            m_server->waitForFinished(5000);
        }
    }
}

QString XSession::serverLog() const
{
    return m_runtimeFolder.filePath(QStringLiteral("xvfb.log"));
}

std::string XSession::describe() const
{
    QString text = QStringLiteral("Xvfb on display \"%1\" ").arg(m_display);
    if (m_server->state() == QProcess::Running)
        text += QStringLiteral("is running");
    else
        text += QStringLiteral("has exited with status %1").arg(m_server->exitCode());
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + m_display.mid(1);
    text += QFileInfo::exists(socket) ? QStringLiteral(", its socket %1 is there").arg(socket)
                                      : QStringLiteral(", its socket %1 is missing").arg(socket);
    QFile log(serverLog());
    QStringList lines;
    if (log.open(QIODevice::ReadOnly))
        lines = QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList last = lines.mid(std::max<qsizetype>(0, lines.size() - 10));
    text += QStringLiteral("; its last lines:\n") + last.join(QLatin1Char('\n'));
    return text.toStdString();
}

XSession::~XSession()
{
    m_server->terminate();
    if (!m_server->waitForFinished(5000))
        m_server->kill();
    m_server->waitForFinished(5000);
}

QProcessEnvironment XSession::environment() const
{
    return programEnvironment(Display::X, m_runtimeFolder.path(), m_display);
}

QByteArray XSession::runTool(const QString &program, const QStringList &arguments, const QByteArray &input) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(program, arguments);
    tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return {};
    QByteArray output = tool.readAllStandardOutput();
    return output.isNull() ? QByteArray("") : output;
}

QString XSession::waitForWindow(const QString &title) const
{
    // Qt's WM_NAME, which xdotool searches, may differ from the title it
    // sets in _NET_WM_NAME (a UTF-8 name with a dash before the program's
    // name): every visible window's title is compared whole.
    QElapsedTimer waited;
    waited.start();
    do {
        const QByteArray found = runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                     QStringLiteral("--name"), QStringLiteral(".")});
        for (const QString &window : QString::fromLatin1(found).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (windowName(window) == title)
                return window;
        QThread::msleep(100);
    } while (waited.elapsed() < 30000);
    return {};
}

QString XSession::windowName(const QString &window) const
{
    return QString::fromUtf8(runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window})).trimmed();
}

QRect XSession::windowGeometry(const QString &window) const
{
    const QByteArray shell =
        runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    QRect geometry;
    for (const QByteArray &line : shell.split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() != 2)
            continue;
        const int value = pair[1].toInt();
        if (pair[0] == "X")
            geometry.moveLeft(value);
        else if (pair[0] == "Y")
            geometry.moveTop(value);
        else if (pair[0] == "WIDTH")
            geometry.setWidth(value);
        else if (pair[0] == "HEIGHT")
            geometry.setHeight(value);
    }
    return geometry;
}

void XSession::closeWindow(const QString &window) const
{
    xcb_connection_t *connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    const auto atom = [connection](const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window.toUInt();
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    // A round trip, so the server has handled the request before we go.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
}

void XSession::click(QPoint screenPosition) const
{
    runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(screenPosition.x()),
                                        QString::number(screenPosition.y()), QStringLiteral("click"),
                                        QStringLiteral("1")});
}

QImage XSession::screenshot() const
{
    const QByteArray png = runTool(QStringLiteral("import"),
                                   {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

QImage XSession::screenshotWhen(const std::function<bool(const QImage &)> &done,
                                std::chrono::milliseconds timeout) const
{
    return e2e::screenshotWhen([this] { return screenshot(); }, done, timeout, std::chrono::milliseconds(50));
}

} // namespace e2e
