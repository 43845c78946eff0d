// A held arrow key: its auto-repeated presses that wait while a turn is
// drawn are merged into one turn, which ends as the same clicks would;
// separate presses each turn 2 degrees.
#include "support/ShownSession.h"

#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "window/MainWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using testsupport::ShownSession;

// Queues the key events of `presses` on the window's focused widget, as
// the window system leaves them while the program is busy: 'L' and 'R' are
// separate presses of Left and Right, 'l' and 'r' presses that the key
// held down repeats (a release and a press, both auto-repeated). The key
// is let go at the end.
void queuePresses(QWidget &window, const std::string &presses)
{
    QWidget *focused = window.focusWidget() ? window.focusWidget() : &window;
    const auto post = [&](QEvent::Type type, char letter, bool repeated) {
        const Qt::Key key = std::tolower(letter) == 'l' ? Qt::Key_Left : Qt::Key_Right;
        QCoreApplication::postEvent(focused, new QKeyEvent(type, key, Qt::NoModifier, QString(), repeated));
    };
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const char letter = presses[i];
        const bool repeated = std::islower(static_cast<unsigned char>(letter));
        if (repeated) {
            post(QEvent::KeyRelease, letter, true);
        } else if (i > 0) {
            post(QEvent::KeyRelease, presses[i - 1], false);
        }
        post(QEvent::KeyPress, letter, repeated);
    }
    if (!presses.empty())
        post(QEvent::KeyRelease, presses.back(), false);
}

// Handles what waits, the merged turns included.
void handleEverything()
{
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

// The same presses as clicks of "L" and "R" on a window never shown.
void clickEach(window::MainWindow &window, const std::string &presses)
{
    for (const char letter : presses)
        (std::tolower(letter) == 'l' ? window.controls().turnLeftButton : window.controls().turnRightButton).click();
}

TEST(HeldKeyTest, AnySequenceOfPressesEndsAsTheSameClicks)
{
    const struct
    {
        const char *name;
        std::int64_t startAngle;
        std::string presses;
    } cases[] = {
        {"Left held", 0, "Lllllllllll"},
        {"Right held", 10, "Rrrrrr"},
        {"separate presses", 0, "LLLL"},
        {"held, let go, held again", 0, "LllLlRrrLl"},
        {"held into the stop at 360", 352, "Lllllllll"},
        {"held away from the stop", 360, "Rrrr"},
    };
    for (const auto &[name, startAngle, presses] : cases) {
        SCOPED_TRACE(name);
        ShownSession shown;
        ASSERT_TRUE(shown.ready());
        window::MainWindow &window = shown.session.window();
        window::MainWindow clicked{window::builtInPicture()};
        clicked.load();
        if (startAngle != 0) {
            window.turnTo(startAngle);
            clicked.turnTo(startAngle);
        }
        queuePresses(*shown.window(), presses);
        handleEverything();
        clickEach(clicked, presses);
        EXPECT_EQ(window.state().angle, clicked.state().angle);
        EXPECT_EQ(window.state().outlineOnView, clicked.state().outlineOnView);
        EXPECT_TRUE(window.controls().view.shown().raster() == clicked.controls().view.shown().raster());
        EXPECT_EQ(window.controls().angleReadout.Text(), clicked.controls().angleReadout.Text());
    }
}

// Twenty repeats waiting at once are drawn as one turn: the view changes
// by as many pixels as one press and then one turn by 40 degrees change it.
TEST(HeldKeyTest, RepeatsWaitingAtOnceAreDrawnAsOneTurn)
{
    ShownSession shown;
    ASSERT_TRUE(shown.ready());
    window::MainWindow &window = shown.session.window();
    window::MainWindow turned{window::builtInPicture()};
    turned.load();

    const std::uint64_t changesBefore = window.controls().view.hDC()->changeCount();
    queuePresses(*shown.window(), "L" + std::string(20, 'l'));
    handleEverything();
    const std::uint64_t turnedBefore = turned.controls().view.hDC()->changeCount();
    turned.controls().turnLeftButton.click();
    turned.turnLeft(20);

    EXPECT_EQ(window.state().angle, 42);
    EXPECT_EQ(window.controls().view.hDC()->changeCount() - changesBefore,
              turned.controls().view.hDC()->changeCount() - turnedBefore);
}

} // namespace
