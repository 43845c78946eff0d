#include "XSession.h"
#include "support/WindowTitles.h"

#include "support/ExpectedView.h"
#include "support/ShownSession.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// A wide screen, on which the layout's height limits the fit: full screen
// then shows more than a maximised window under its title bar.
const QSize Screen(1600, 600);
// Larger than the screen at actual size: the view alone is 1726 pixels
// square (the diagonal of the source box, 1404 x 1004 with its border).
constexpr int PictureWidth = 1400;
constexpr int PictureHeight = 1000;
constexpr int ViewSide = 1726;

// A connection of the test's own to the server, and its atoms.
class XConnection
{
public:
    explicit XConnection(const QString &display) : m_connection(xcb_connect(display.toLatin1().constData(), nullptr)) {}
    ~XConnection() { xcb_disconnect(m_connection); }

    bool connected() const { return !xcb_connection_has_error(m_connection); }

    xcb_atom_t atom(const char *name) const
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    }

    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root; }

    // The window's client area on the screen, asked of the server itself:
    // xdotool counts the frame's offset twice for a reparented window.
    QRect clientGeometry(xcb_window_t window) const
    {
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        xcb_translate_coordinates_reply_t *at = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, root(), 0, 0), nullptr);
        const QRect client = geometry && at ? QRect(at->dst_x, at->dst_y, geometry->width, geometry->height) : QRect();
        free(geometry);
        free(at);
        return client;
    }

    // Whether a window manager says, as EWMH asks, that it runs.
    bool windowManagerRuns() const
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, root(), atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        const bool runs = reply && xcb_get_property_value_length(reply) == 4;
        free(reply);
        return runs;
    }

    // Asks the window manager to maximise `window`, as its title bar's
    // button does.
    void maximise(xcb_window_t window) const
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("_NET_WM_STATE");
        message.data.data32[0] = 1; // add
        message.data.data32[1] = atom("_NET_WM_STATE_MAXIMIZED_VERT");
        message.data.data32[2] = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        message.data.data32[3] = 1; // from an application
        xcb_send_event(m_connection, 0, root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    xcb_connection_t *m_connection;
};

// The shown view's side at the largest zoom up to 1 at which the window's
// layout fits a client area of `client`, worked out from the definition's
// distances: the source box 115 pixels right of the view with a 2-pixel
// border and 21 pixels beyond it; the 19-pixel readout 11 below the view
// and 73 above the bottom; the source box 16 from the top.
int fittedViewSide(QSize client)
{
    const auto fits = [&](double zoom) {
        const int view = int(std::lround(ViewSide * zoom));
        const int sourceWidth = int(std::lround(PictureWidth * zoom)) + 4;
        const int sourceHeight = int(std::lround(PictureHeight * zoom)) + 4;
        return view + 115 + sourceWidth + 21 <= client.width() &&
               std::max(view + 11 + 19 + 73, 16 + sourceHeight) <= client.height();
    };
    double low = 0;
    double high = 1;
    while (high - low > 1e-6)
        (fits((low + high) / 2) ? low : high) = (low + high) / 2;
    return int(std::lround(ViewSide * low));
}

// The program under a real window manager (openbox), with a picture too
// large for the screen.
class WindowManagerE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.isRunning()) << "Xvfb did not start";
        windowManager.setProcessEnvironment(x.environment());
        windowManager.start(QStringLiteral("openbox"), {});
        ASSERT_TRUE(windowManager.waitForStarted(10000)) << "openbox did not start";
        XConnection connection(x.display());
        ASSERT_TRUE(connection.connected());
        ASSERT_TRUE(waitFor([&] { return connection.windowManagerRuns(); })) << "openbox does not manage windows";

        const QString path = folder.filePath(QStringLiteral("photo.png"));
        ASSERT_TRUE(testsupport::patterned(PictureWidth, PictureHeight).save(path));
        program.setProcessEnvironment(x.environment());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), {path});
        ASSERT_TRUE(program.waitForStarted(10000));
        window = x.waitForWindow(testsupport::titleShowing(QStringLiteral("photo.png")));
        ASSERT_FALSE(window.isEmpty()) << "no window; " << x.describe();
    }

    void TearDown() override
    {
        for (QProcess *process : {&program, &windowManager}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    static bool waitFor(const std::function<bool()> &done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done()) {
            if (waited.elapsed() > 15000)
                return false;
            QThread::msleep(50);
        }
        return true;
    }

    // The shown view's width in `shot`: the run of black along a row of the
    // view below the buttons and above the picture, from the client area's
    // left edge.
    static int shownViewWidth(const QImage &shot, const QRect &client)
    {
        const int y = client.top() + 20;
        int x = client.left();
        while (x < shot.width() && testsupport::colourAt(shot, x, y) == raster::Black)
            ++x;
        return x - client.left();
    }

    // Waits until the client area is `expected`'s and the view is shown as
    // the layout fits it; returns the view's shown width.
    int viewOnceFitted(const std::function<bool(const QRect &)> &clientDone, QRect *client)
    {
        const XConnection connection(x.display());
        waitFor([&] {
            *client = connection.clientGeometry(window.toUInt());
            return clientDone(*client);
        });
        // The window manager may still move or resize the window: the
        // client area is read again with each screenshot.
        const QImage shot = x.screenshotWhen(
            [&](const QImage &s) {
                *client = connection.clientGeometry(window.toUInt());
                return clientDone(*client) &&
                       std::abs(shownViewWidth(s, *client) - fittedViewSide(client->size())) <= 3;
            },
            std::chrono::seconds(20));
        return shownViewWidth(shot, *client);
    }

    void press(const QString &key)
    {
        x.runTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        x.runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
    }

    e2e::XSession x{Screen};
    QProcess windowManager;
    QProcess program;
    QTemporaryDir folder;
    QString window;
};

// Maximised by the window manager, the picture is fitted again to the
// larger client area; F11 makes the window full screen, fitted to the whole
// screen, and Esc brings back the maximised window and its fit; the
// keypad's + and - zoom. Each shown view is measured on the screen and
// compared with the fit worked out from the window's size and the
// definition's distances.
TEST_F(WindowManagerE2eTest, AMaximisedOrFullScreenWindowRefitsThePicture)
{
    QRect client;
    // Once framed, the window is moved within the screen.
    const int opened =
        viewOnceFitted([](const QRect &now) { return QRect(QPoint(0, 0), Screen).contains(now); }, &client);
    EXPECT_NEAR(opened, fittedViewSide(client.size()), 3) << "opened at " << client.width() << "x" << client.height();
    EXPECT_TRUE(QRect(QPoint(0, 0), Screen).contains(client))
        << client.x() << "," << client.y() << " " << client.width() << "x" << client.height();

    // Made smaller by the user, the picture follows.
    const QSize smaller(700, 400);
    x.runTool(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), window, QString::number(smaller.width()),
                                          QString::number(smaller.height())});
    const int resized = viewOnceFitted([&](const QRect &now) { return now.size() == smaller; }, &client);
    EXPECT_EQ(client.size(), smaller);
    EXPECT_NEAR(resized, fittedViewSide(smaller), 3);
    EXPECT_LT(resized, opened);

    XConnection connection(x.display());
    connection.maximise(window.toUInt());
    const int maximised =
        viewOnceFitted([&](const QRect &now) { return now.width() > smaller.width() + 20; }, &client);
    const QRect maximisedClient = client;
    EXPECT_NEAR(maximised, fittedViewSide(client.size()), 3)
        << "maximised to " << client.width() << "x" << client.height();
    EXPECT_GT(maximised, resized);

    press(QStringLiteral("F11"));
    const int fullScreen = viewOnceFitted([&](const QRect &now) { return now.size() == Screen; }, &client);
    EXPECT_EQ(client, QRect(QPoint(0, 0), Screen));
    EXPECT_NEAR(fullScreen, fittedViewSide(Screen), 3);
    EXPECT_GT(fullScreen, maximised);

    press(QStringLiteral("Escape"));
    const int back = viewOnceFitted([&](const QRect &now) { return now.size() != Screen; }, &client);
    EXPECT_EQ(client.size(), maximisedClient.size());
    EXPECT_NEAR(back, maximised, 1);

    // The keypad's + zooms in by a step of about √2, - back out to where
    // it was; the maximised window keeps its size.
    press(QStringLiteral("KP_Add"));
    const QImage zoomedIn =
        x.screenshotWhen([&](const QImage &shot) { return shownViewWidth(shot, client) > back + 100; });
    EXPECT_GT(shownViewWidth(zoomedIn, client), back * 1.15);
    press(QStringLiteral("KP_Subtract"));
    const QImage zoomedOut =
        x.screenshotWhen([&](const QImage &shot) { return shownViewWidth(shot, client) < back * 1.1; });
    EXPECT_LT(shownViewWidth(zoomedOut, client), back * 1.1);
    EXPECT_EQ(connection.clientGeometry(window.toUInt()).size(), maximisedClient.size());
}

} // namespace
