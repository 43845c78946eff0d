/*
 * Drives a picture session the way a user does, by mouse, keys, drops and file dialogs as well as
 * by direct calls, and reads the outcome back from its window's controls and state. The fixture
 * shows one session on the built-in picture, gathers its error messages in a list and keeps a 300
 * x 200 test picture in a temporary folder. Its tests act first, wait where the result comes
 * through the event loop, and then compare the angle, readout and pixels. The focus tests at the
 * end build a new session for each widget they try, so that neither focus nor angle carries over.
 */
#include "support/ExpectedView.h"
#include "support/FileDialogAnswer.h"
#include "support/ShownSession.h"

#include "drawing/Readout.h"
#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "window/BuiltInPicture.h"
#include "window/PictureSession.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>

namespace {

// A session on the built-in picture, its errors caught instead of shown.
class PictureSessionTest : public ::testing::Test
{
protected:
    // The order matters: the error collector is in place before the window appears, and the
    // picture is on disk before a test body asks for it. A failed ASSERT here keeps the test body
    // from running.
    void SetUp() override
    {
        testsupport::collectFailures(session, errors);
        session.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(session.window().form().widget()));
        picturePath = folder.filePath("cat.png");
        ASSERT_TRUE(testsupport::patterned(300, 200).save(picturePath));
    }

    // Asks the session anew at each call, so that after an open a test reads the controls the
    // session has by then.
    const window::MainWindowControls &controls() { return session.window().controls(); }
    QWidget *window() { return session.window().form().widget(); }
    // One click turns the picture by 2 degrees, so two clicks from the start give an angle of 4.
    void clickTurnLeft() { QTest::mouseClick(controls().turnLeftButton.widget(), Qt::LeftButton); }

    // The window shows `image` as it would at start-up.
    void expectFreshWindowWith(const QImage &image)
    {
        const platform::PictureBox &sourceBox = controls().sourceBox;
        // The sizes are asserted first, because the points below are taken from the image's size:
        // for 300 x 200 they are (0, 0), (299, 199) and (17, 9).
        ASSERT_EQ(sourceBox.ScaleWidth(), image.width());
        ASSERT_EQ(sourceBox.ScaleHeight(), image.height());
        for (const QPoint p : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1), QPoint(17, 9)})
            EXPECT_EQ(sourceBox.Point(p.x(), p.y()), std::int32_t(testsupport::colourAt(image, p.x(), p.y())));
        EXPECT_EQ(session.window().state().angle, 0);
        EXPECT_FALSE(session.window().state().outlineOnView);
        EXPECT_EQ(controls().angleReadout.Text(), drawing::startupReadout(0));
    }

    window::PictureSession session{window::builtInPicture(), window::SourceBox::AsDefined};
    QStringList errors;
    // Removes the folder with what the tests wrote in it when the fixture is destroyed.
    QTemporaryDir folder;
    QString picturePath;
};

TEST_F(PictureSessionTest, OpeningAPictureGivesAFreshWindowWithIt)
{
    // Leaves the angle at 4 before the open; without a turn, the check for angle 0 afterwards
    // would hold even if opening reset nothing.
    clickTurnLeft();
    clickTurnLeft();
    ASSERT_TRUE(session.open(picturePath));
    expectFreshWindowWith(testsupport::patterned(300, 200));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(window()->isVisible());
}

// The picture changes in the same top-level window, which keeps its place;
// its size follows the picture. A maximised window stays maximised, as large
// as it was.
TEST_F(PictureSessionTest, OpeningKeepsTheWindowItsPlaceAndState)
{
    // Small enough for the window to stay where it is on the 800 x 600
    // offscreen screen.
    const QString smaller = folder.filePath("smaller.png");
    ASSERT_TRUE(testsupport::patterned(200, 150).save(smaller));
    // The widget's address, taken before the open, shows later whether the same top-level window
    // is still in use.
    QWidget *before = window();
    window()->move(40, 30);
    const QSize builtInSize = window()->size();
    ASSERT_TRUE(session.open(smaller));
    EXPECT_EQ(window(), before);
    EXPECT_EQ(window()->pos(), QPoint(40, 30));
    EXPECT_NE(window()->size(), builtInSize);
    EXPECT_EQ(window()->size(), QSize(session.window().form().clientSize()));

    window()->showMaximized();
    // Maximising may take effect only after some events, so the geometry to compare with is read
    // once the state has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window()->isMaximized(); }));
    const QRect maximised = window()->geometry();
    ASSERT_TRUE(session.open(picturePath));
    EXPECT_EQ(window(), before);
    EXPECT_TRUE(window()->isMaximized());
    EXPECT_EQ(window()->geometry(), maximised);
}

TEST_F(PictureSessionTest, ALargerViewPushesTheSourceRightAndTheReadoutDown)
{
    ASSERT_TRUE(session.open(picturePath));
    // At actual size: at fit, on the 800 x 600 offscreen screen, it would
    // be a little smaller.
    session.window().setZoom(1.0);
    const window::MainWindowControls &c = controls();
    // 304 x 204 outside: the diagonal 366.09 gives a view of 366.
    EXPECT_EQ(c.view.ScaleWidth(), 366);
    // The box starts 115 pixels right of the view, at x = 481, and is 4 pixels larger each way
    // than the 300 x 200 picture.
    EXPECT_EQ(c.sourceBox.widget()->geometry(), QRect(366 + 115, 16, 304, 204));
    EXPECT_EQ(c.angleReadout.widget()->y(), 366 + 11);
    // Comes to 806 x 469, wider than the 800 pixels of the screen.
    EXPECT_EQ(session.window().form().clientSize(), QSize(366 + 115 + 304 + 21, 366 + 11 + 19 + 73));
}

TEST_F(PictureSessionTest, AFailedOpenKeepsThePictureAngleAndView)
{
    clickTurnLeft();
    clickTurnLeft();
    // A copy of the pixels, so that the comparison after the failed open is with the view as it
    // was.
    const raster::Raster viewBefore = controls().view.shown().raster();
    window::MainWindow *before = &session.window();

    // No file of this name was written to the folder, so the open must fail and report exactly one
    // error.
    EXPECT_FALSE(session.open(folder.filePath("missing.png")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front(), QStringLiteral("Cannot open “missing.png”. There is no such file."));
    EXPECT_EQ(&session.window(), before);
    EXPECT_EQ(session.window().state().angle, 4);
    EXPECT_EQ(controls().view.shown().raster(), viewBefore);
    // 133 is the width of the built-in picture; the test picture would give 300.
    EXPECT_EQ(controls().sourceBox.ScaleWidth(), 133);
}

TEST_F(PictureSessionTest, DroppingAPictureFileOpensIt)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(picturePath)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &drop);
    // The width goes from 133 to 300 when the picture arrives. Waiting runs the event loop, so the
    // open need not be finished when the drop event returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return controls().sourceBox.ScaleWidth() == 300; }));
    expectFreshWindowWith(testsupport::patterned(300, 200));
}

TEST_F(PictureSessionTest, CtrlOAsksForAFileAndOpensIt)
{
    // Must exist before the key is pressed: whether the dialog was answered is asked straight
    // after the key click, with no wait between.
    const testsupport::FileDialogAnswer answer(picturePath);
    window()->activateWindow();
    QTest::keyClick(window(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(answer.answered()) << "no file dialog appeared";
    // The picture opens once the key's event is done.
    EXPECT_TRUE(QTest::qWaitFor([&] { return controls().sourceBox.ScaleWidth() == 300; }));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    expectFreshWindowWith(testsupport::patterned(300, 200));
}

TEST_F(PictureSessionTest, KeysActAsTheButtons)
{
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    QTest::keyClick(window(), Qt::Key_Left);
    EXPECT_EQ(session.window().state().angle, 2);
    EXPECT_TRUE(session.window().state().outlineOnView);
    // Goes from 2 to 4 and back to 2, so the two keys turn by equal steps in opposite directions.
    QTest::keyClick(window(), Qt::Key_Left);
    QTest::keyClick(window(), Qt::Key_Right);
    EXPECT_EQ(session.window().state().angle, 2);
    EXPECT_EQ(controls().angleReadout.Text(), "   2 Degrees");

    QTest::keyClick(window(), Qt::Key_Return);
    EXPECT_FALSE(session.window().state().outlineOnView);
    EXPECT_FALSE(controls().view.AutoRedraw()) << "Return rendered";
    const raster::Raster rendered = controls().view.shown().raster();
    // The keypad's Enter is a different key code from Return in Qt, so it needs its own check.
    QTest::keyClick(window(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(controls().view.shown().raster(), rendered) << "Enter rendered again at the same angle";
}

// Ctrl+S saves the view's pixels without the outline previewed on them:
// before a render, the start-up view worked out from the picture.
TEST_F(PictureSessionTest, CtrlSSavesTheViewWithoutTheOutline)
{
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    // Puts an outline on the view, so that what is shown differs from what should be saved.
    QTest::keyClick(window(), Qt::Key_Left);
    const QString path = folder.filePath("view.png");
    const testsupport::FileDialogAnswer answer(path);
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(answer.answered()) << "no file dialog appeared";
    const QImage saved(path);
    ASSERT_EQ(saved.size(), QSize(173, 173));
    // Makes sure the outline really was on the view; otherwise the pixel comparison below would
    // prove nothing about leaving it out.
    ASSERT_NE(controls().view.shown().raster(), testsupport::expectedStartupView()) << "no outline was shown";
    const raster::Raster view = testsupport::expectedStartupView();
    // Compares pixel by pixel, so that a failure names the first position that differs.
    for (int y = 0; y < 173; ++y)
        for (int x = 0; x < 173; ++x)
            ASSERT_EQ(testsupport::colourAt(saved, x, y), view.pixel(x, y)) << x << "," << y;
}

TEST_F(PictureSessionTest, CtrlQAndCtrlWCloseTheWindow)
{
    for (const QKeyCombination keys : {Qt::CTRL | Qt::Key_Q, Qt::CTRL | Qt::Key_W}) {
        // The first round closes the window, so the second has to show it again. The session and
        // its widget outlast the close.
        session.show();
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        QTest::keyClick(window(), keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(window()->isVisible());
    }
}

} // namespace

// Shows the session's window and makes it the active one; its window, or
// null if it never became active.
QWidget *showActive(window::PictureSession &session)
{
    session.show();
    QWidget *window = session.window().form().widget();
    window->activateWindow();
    // Key clicks are meant for the active window, and activation can take a while, so callers must
    // check for null before they go on.
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}

// The window's keys work whatever the user clicked last: the readout takes
// no focus, and the buttons and picture boxes that do leave the keys alone.
TEST(PictureSessionFocusTest, KeysReachTheWindowWhateverWasClicked)
{
    using Controls = window::MainWindowControls;
    // Pairs a name for the failure messages with a function that finds the widget, since the
    // controls exist only once each round has built its session.
    const std::pair<const char *, QWidget *(*)(const Controls &)> clicked[] = {
        {"the readout", [](const Controls &c) { return c.angleReadout.widget(); }},
        {"the view", [](const Controls &c) { return c.view.widget(); }},
        {"the source box", [](const Controls &c) { return c.sourceBox.widget(); }},
        {"Ren", [](const Controls &c) { return c.renderButton.widget(); }},
    };
    for (const auto &[what, widgetOf] : clicked) {
        SCOPED_TRACE(what);
        window::PictureSession session(window::builtInPicture(), window::SourceBox::AsDefined);
        QWidget *window = showActive(session);
        ASSERT_NE(window, nullptr);
        const Controls &controls = session.window().controls();
        auto *readout = qobject_cast<QLineEdit *>(controls.angleReadout.widget());
        ASSERT_NE(readout, nullptr);

        QWidget *target = widgetOf(controls);
        // Clicks halfway across and 3 pixels above the lower edge: a widget of 100 x 40 is clicked
        // at (50, 37).
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 2, target->height() - 3));
        QCoreApplication::processEvents();
        EXPECT_NE(QApplication::focusWidget(), readout) << "the readout took the focus";
        const QString before = readout->text();

        // Sends the key to whichever widget has the focus, as a real key press would go, so a
        // widget that kept the key for itself would make the test fail. With no focused widget it
        // goes to the active window.
        const auto press = [](int key) {
            QWidget *focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : QApplication::activeWindow(), Qt::Key(key));
            QCoreApplication::processEvents();
        };
        press(Qt::Key_Left);
        EXPECT_EQ(readout->text(), "   2 Degrees") << "Left after " << what << " (was '" << before.toStdString() << "')";
        press(Qt::Key_Right);
        EXPECT_EQ(readout->text(), "   0 Degrees");
        // Back at 0 degrees the outline is still on the view, so a render must change the pixels
        // even though the angle is the starting one.
        const raster::Raster outlined = controls.view.shown().raster();
        press(Qt::Key_Return);
        EXPECT_NE(controls.view.shown().raster(), outlined) << "Return rendered";
    }
}

// A render hides the buttons while it draws; the one that had the focus has
// it again afterwards, so that Space presses it again.
TEST(PictureSessionFocusTest, TheFocusedButtonKeepsTheFocusThroughARender)
{
    using Controls = window::MainWindowControls;
    const std::pair<const char *, const platform::CommandButton &(*)(const Controls &)> focused[] = {
        {"Ren", [](const Controls &c) -> const platform::CommandButton & { return c.renderButton; }},
        {"L", [](const Controls &c) -> const platform::CommandButton & { return c.turnLeftButton; }},
        {"R", [](const Controls &c) -> const platform::CommandButton & { return c.turnRightButton; }},
    };
    for (const auto &[what, buttonOf] : focused) {
        SCOPED_TRACE(what);
        window::PictureSession session(window::builtInPicture(), window::SourceBox::AsDefined);
        QWidget *window = showActive(session);
        ASSERT_NE(window, nullptr);
        QWidget *button = buttonOf(session.window().controls()).widget();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), button);
        // The key goes to the window and not to the button, so the render starts from the window's
        // key whichever button has the focus.
        QTest::keyClick(window, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Qt takes the focus from a widget that is hidden, so it has to be given back to this same
        // button after the render.
        EXPECT_EQ(QApplication::focusWidget(), button);
    }
}
