#include "support/ExpectedView.h"
#include "support/LargePictureSession.h"
#include "support/ShownSession.h"
#include "support/TemporarySettings.h"

#include "platform/PictureBox.h"
#include "window/MainWindow.h"
#include "window/PictureSession.h"
#include "window/WindowCommandTable.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using raster::Raster;

// The large picture's session, shown and active, its errors caught.
struct Shown : testsupport::ShownSession
{
    Shown()
        : ShownSession(testsupport::rasterOf(testsupport::largePicture()))
    {
    }

    QSize client() { return session.window().form().clientSize(); }
    void press(window::WindowCommand command)
    {
        const QKeyCombination key = window::keysOf(command).front()[0];
        QTest::keyClick(window(), key.key(), key.keyboardModifiers());
        QCoreApplication::processEvents();
    }
    // A resize by the user, as the window system reports it.
    void resizeByUser(QSize size)
    {
        window()->resize(size);
        QCoreApplication::processEvents();
    }
};

// Whether the client area fits `room` and fills it along one side, up to
// what the definition's own distances leave; or is at actual size.
::testing::AssertionResult fitsTightly(Shown &shown, QSize room)
{
    const QSize client = shown.client();
    if (client.width() > room.width() || client.height() > room.height())
        return ::testing::AssertionFailure() << "client " << client.width() << "x" << client.height()
                                             << " larger than " << room.width() << "x" << room.height();
    if (shown.session.window().zoom() == 1.0)
        return ::testing::AssertionSuccess();
    // One pixel more of view would not fit: the client is within a few
    // pixels of the room along one side.
    if (room.width() - client.width() > 3 && room.height() - client.height() > 3)
        return ::testing::AssertionFailure() << "client " << client.width() << "x" << client.height()
                                             << " leaves room in " << room.width() << "x" << room.height();
    return ::testing::AssertionSuccess();
}

// In fit mode, a picture shown below 100 % follows the window's size: the
// user's resize fits it again, up to 100 %, and the window keeps the size
// the user gave it.
TEST(WindowFollowsTest, AResizeOrMaximiseRefitsAPictureShownBelowActualSize)
{
    Shown shown;
    ASSERT_TRUE(shown.ready());
    window::MainWindow &window = shown.session.window();
    const double opening = window.zoom();
    ASSERT_LT(opening, 1.0);
    const QSize openingSize = shown.window()->size();

    for (const QSize size : {QSize(500, 400), QSize(700, 300), openingSize}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        shown.resizeByUser(size);
        EXPECT_TRUE(window.zoomedToFit());
        EXPECT_LT(window.zoom(), 1.0);
        EXPECT_EQ(shown.window()->size(), size);
        EXPECT_TRUE(fitsTightly(shown, size));
    }
    EXPECT_DOUBLE_EQ(window.zoom(), opening);

    shown.window()->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.window()->isMaximized(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fitsTightly(shown, shown.window()->size()));
    shown.window()->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.window()->isMaximized(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fitsTightly(shown, shown.window()->size()));
}

// The built-in picture's form, at 100 %, keeps its size, its layout and its
// pixels whatever size the user gives the window.
TEST(WindowFollowsTest, AFormAtActualSizeKeepsItsSize)
{
    testsupport::ShownSession shown;
    ASSERT_TRUE(shown.ready());
    for (const QSize size : {QSize(700, 500), QSize(300, 200), QSize(446, 276)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        shown.window()->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.session.window().zoom(), 1.0);
        EXPECT_EQ(shown.session.window().form().clientSize(), QSize(446, 276));
        EXPECT_EQ(shown.controls().view.widget()->geometry(), QRect(0, 0, 173, 173));
        EXPECT_TRUE(shown.controls().view.shown().raster() == testsupport::expectedStartupView());
    }
}

// Ctrl+0 fits the window as it is now, never resizing it to the screen:
// after a zoom out the fit comes back, after a zoom in the window shrinks
// to the fit.
TEST(WindowFollowsTest, CtrlZeroFitsTheWindowAsItIsNow)
{
    Shown shown;
    ASSERT_TRUE(shown.ready());
    window::MainWindow &window = shown.session.window();
    const QSize chosen(520, 380);
    shown.resizeByUser(chosen);
    const double fitted = window.zoom();

    shown.press(window::WindowCommand::ZoomOut);
    EXPECT_LT(window.zoom(), fitted);
    EXPECT_EQ(shown.window()->size(), chosen) << "a zoom out shrank the window";
    shown.press(window::WindowCommand::ZoomToFit);
    EXPECT_TRUE(window.zoomedToFit());
    EXPECT_DOUBLE_EQ(window.zoom(), fitted);
    EXPECT_LE(shown.window()->width(), chosen.width());
    EXPECT_LE(shown.window()->height(), chosen.height());
    EXPECT_TRUE(fitsTightly(shown, chosen));

    // The built-in picture: from 200 % back to its own client size.
    testsupport::ShownSession builtIn;
    ASSERT_TRUE(builtIn.ready());
    builtIn.press(window::keysOf(window::WindowCommand::ZoomIn).front());
    ASSERT_EQ(builtIn.session.window().zoom(), 2.0);
    ASSERT_GT(builtIn.window()->width(), 446);
    builtIn.press(window::keysOf(window::WindowCommand::ZoomToFit).front());
    EXPECT_EQ(builtIn.session.window().zoom(), 1.0);
    EXPECT_EQ(builtIn.window()->size(), QSize(446, 276));
    EXPECT_TRUE(builtIn.controls().view.shown().raster() == testsupport::expectedStartupView());
}

// F11 makes the window full screen and Esc, or F11 again, brings it back.
TEST(WindowFollowsTest, F11IsFullScreenAndEscLeavesIt)
{
    Shown shown;
    ASSERT_TRUE(shown.ready());
    const QSize before = shown.window()->size();
    for (const auto leave : {Qt::Key_Escape, Qt::Key_F11}) {
        shown.press(window::WindowCommand::FullScreen);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.window()->isFullScreen(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.window()->geometry(), shown.window()->screen()->geometry());
        EXPECT_TRUE(fitsTightly(shown, shown.window()->size()));
        QTest::keyClick(shown.window(), leave);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.window()->isFullScreen(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.window()->size(), before);
    }
    // Esc does nothing to a window that is not full screen.
    QTest::keyClick(shown.window(), Qt::Key_Escape);
    EXPECT_FALSE(shown.window()->isFullScreen());
}

// The window's place is kept for the next start, within the screen; its
// size only as the room a fitted picture takes. A picture at 100 % opens at
// its own client size.
TEST(WindowPlacementTest, TheNextStartRestoresThePlaceAndTheRoom)
{
    const testsupport::TemporarySettings settings;
    const QSize room(560, 420);
    {
        Shown first;
        ASSERT_TRUE(first.ready());
        first.window()->move(150, 60);
        first.resizeByUser(room);
        first.session.window().form().close();
    }
    double fittedInRoom = 0;
    {
        Shown next;
        ASSERT_TRUE(next.ready());
        EXPECT_EQ(next.window()->pos(), QPoint(150, 60));
        EXPECT_TRUE(next.session.window().zoomedToFit());
        EXPECT_TRUE(fitsTightly(next, room));
        EXPECT_EQ(next.window()->size(), next.client());
        fittedInRoom = next.session.window().zoom();
        // The next picture in the same window fits the same room.
        const QTemporaryDir folder;
        const QString nextPicture = folder.filePath(QStringLiteral("next.png"));
        ASSERT_TRUE(testsupport::patterned(1000, 600).save(nextPicture));
        ASSERT_TRUE(next.session.open(nextPicture));
        EXPECT_TRUE(fitsTightly(next, room));
        EXPECT_EQ(next.window()->pos(), QPoint(150, 60));
        next.window()->move(5000, 5000);
        next.session.window().form().close();
    }
    {
        // The built-in picture at its own client size, wherever the room
        // was; the place kept within the screen.
        testsupport::ShownSession builtIn;
        ASSERT_TRUE(builtIn.ready());
        EXPECT_EQ(builtIn.window()->size(), QSize(446, 276));
        EXPECT_TRUE(builtIn.window()->screen()->availableGeometry().contains(builtIn.window()->frameGeometry()));
        builtIn.session.window().form().close();
    }
    {
        // Without settings the fit takes the screen's room.
        const testsupport::TemporarySettings none;
        Shown fresh;
        ASSERT_TRUE(fresh.ready());
        EXPECT_GT(fresh.session.window().zoom(), fittedInRoom);
    }
}

} // namespace
