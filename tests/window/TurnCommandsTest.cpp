#include "support/ExpectedView.h"
#include "support/MainWindowFixture.h"
#include "support/ShownSession.h"

#include "batch/OnePictureRender.h"
#include "drawing/AngleArithmetic.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using testsupport::ShownSession;

// What a turn may change in a window.
struct Outcome
{
    std::int64_t angle = 0;
    bool outlineOnView = false;
    raster::Raster view{1, 1};
    std::string readout;

    bool operator==(const Outcome &) const = default;
};

void PrintTo(const Outcome &outcome, std::ostream *out)
{
    *out << "angle " << outcome.angle << ", outline " << outcome.outlineOnView << ", readout '" << outcome.readout
         << "'";
}

Outcome outcomeOf(const window::MainWindowControls &controls, const drawing::ViewState &state)
{
    return {state.angle, state.outlineOnView, controls.view.shown().raster(), controls.angleReadout.Text()};
}

void clickInSession(ShownSession &shown, const std::string &sequence)
{
    for (const char letter : sequence) {
        const window::MainWindowControls &c = shown.controls();
        const platform::CommandButton &button = letter == 'L' ? c.turnLeftButton : letter == 'R' ? c.turnRightButton : c.renderButton;
        QTest::mouseClick(button.widget(), Qt::LeftButton);
    }
    QCoreApplication::processEvents();
}

// While it lives, answers the "Turn to" dialog as a user would: types
// `typed` over the number offered and presses Return, or Escape if `typed`
// is empty.
class TurnToAnswer
{
public:
    explicit TurnToAnswer(QString typed)
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this, typed] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            m_title = dialog->windowTitle();
            auto *box = dialog->findChild<QDoubleSpinBox *>();
            if (box)
                m_range = {box->minimum(), box->maximum()};
            QWidget *typedInto = QApplication::focusWidget();
            if (typed.isEmpty()) {
                QTest::keyClick(typedInto, Qt::Key_Escape);
                return;
            }
            QTest::keyClick(typedInto, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(typedInto, typed);
            QTest::keyClick(typedInto, Qt::Key_Return);
        });
        m_poll.start(10);
    }

    const QString &title() const { return m_title; }
    std::pair<double, double> range() const { return m_range; }

private:
    QTimer m_poll;
    QString m_title;
    std::pair<double, double> m_range;
};

enum class Command { QuarterLeft, QuarterRight, TurnTo };

struct TurnRow
{
    const char *name;
    // Clicked in both windows first: 'L', 'R' or 'N' ("Ren").
    std::string before;
    Command command;
    // For TurnTo: what is typed.
    QString typed;
    // The clicks that reach the same in the second window.
    std::string sameAsClicks;
};

void PrintTo(const TurnRow &row, std::ostream *out)
{
    *out << row.name;
}

void run(ShownSession &shown, const TurnRow &row)
{
    switch (row.command) {
    case Command::QuarterLeft:
        shown.press(QKeySequence(Qt::CTRL | Qt::Key_Left));
        break;
    case Command::QuarterRight:
        shown.press(QKeySequence(Qt::CTRL | Qt::Key_Right));
        break;
    case Command::TurnTo: {
        const TurnToAnswer answer(row.typed);
        shown.press(QKeySequence(Qt::CTRL | Qt::Key_T));
        EXPECT_EQ(answer.title(), QStringLiteral("Turn to"));
        break;
    }
    }
}

std::string times(int count, char click)
{
    return std::string(std::size_t(count), click);
}

class TurnCommandTest : public testsupport::MainWindowFixture, public ::testing::WithParamInterface<TurnRow>
{
};

// The command in a shown session ends as its clicks do in a window of its
// own: the same view, readout, angle and outline; and a render clicked next
// draws the same.
TEST_P(TurnCommandTest, EndsAsTheClicksThatReachTheSameAngle)
{
    const TurnRow &row = GetParam();
    ShownSession shown;
    ASSERT_TRUE(shown.ready());
    clickInSession(shown, row.before);
    run(shown, row);
    clickSequence(row.before + row.sameAsClicks);

    EXPECT_EQ(outcomeOf(shown.controls(), shown.session.window().state()), outcomeOf(controls(), state()))
        << testsupport::describeDifferences(shown.controls().view.shown().raster(), view());

    clickInSession(shown, "N");
    clickRender();
    EXPECT_EQ(shown.controls().view.shown().raster(), view())
        << testsupport::describeDifferences(shown.controls().view.shown().raster(), view());
}

INSTANTIATE_TEST_SUITE_P(
    Table, TurnCommandTest,
    ::testing::Values(TurnRow{"QuarterLeftFromStartUp", "", Command::QuarterLeft, {}, times(45, 'L')},
                      TurnRow{"QuarterLeftOverAnOutline", "LLL", Command::QuarterLeft, {}, times(45, 'L')},
                      TurnRow{"QuarterLeftAfterARender", "LN", Command::QuarterLeft, {}, times(45, 'L')},
                      // From 270 exactly to the stop at 360, which is drawn.
                      TurnRow{"QuarterLeftToTheStop", times(135, 'L'), Command::QuarterLeft, {}, times(45, 'L')},
                      // From 320: the 21st click finds 360 and only erases.
                      TurnRow{"QuarterLeftPastTheStop", times(160, 'L'), Command::QuarterLeft, {}, times(45, 'L')},
                      TurnRow{"QuarterLeftAtTheStopWithoutOutline", times(181, 'L'), Command::QuarterLeft, {},
                              times(45, 'L')},
                      TurnRow{"QuarterRightFromStartUp", "", Command::QuarterRight, {}, times(45, 'R')},
                      TurnRow{"QuarterRightAfterTheStop", times(181, 'L'), Command::QuarterRight, {},
                              times(45, 'R')},
                      TurnRow{"TurnToFromStartUp", "", Command::TurnTo, QStringLiteral("30"), times(15, 'L')},
                      TurnRow{"TurnToANegativeAngle", "L", Command::TurnTo, QStringLiteral("-30"),
                              times(16, 'R')},
                      TurnRow{"TurnToTheStopAfterARender", "LLN", Command::TurnTo, QStringLiteral("360"),
                              times(178, 'L')},
                      TurnRow{"TurnToTheAngleShown", "LLLL", Command::TurnTo, QStringLiteral("8"), "LR"},
                      TurnRow{"TurnToCancelled", "LLL", Command::TurnTo, QString(), ""}),
    [](const auto &info) { return std::string(info.param.name); });

void turnTo(ShownSession &shown, std::int64_t angle)
{
    {
        const TurnToAnswer answer(QString::number(angle));
        shown.press(QKeySequence(Qt::CTRL | Qt::Key_T));
    }
    ASSERT_EQ(shown.session.window().state().angle, angle);
    // The offscreen platform has no window manager to give the window back
    // its activation once the dialog closed.
    shown.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown.window()));
}

Outcome outcomeOf(ShownSession &shown)
{
    return outcomeOf(shown.controls(), shown.session.window().state());
}

class TurnToTest : public testsupport::MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(shown.ready());
        // The fixture's own window came up after the session's.
        shown.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown.window()));
    }

    void turnTo(std::int64_t angle) { ::turnTo(shown, angle); }
    Outcome now() { return outcomeOf(shown); }

    static std::string readoutAt(std::int64_t angle)
    {
        return "  " + std::string(angle < 0 ? "" : " ") + std::to_string(angle) + " Degrees";
    }

    static raster::Raster startupWithOutlineAt(std::int64_t angle)
    {
        return testsupport::withInverted(testsupport::expectedStartupView(),
                                         outlinePixelsAt(angle));
    }

    ShownSession shown;
};

// Angles that clicks from start-up never reach: past the stop of "L", and
// odd ones. The outline and the render are worked out from windows of their
// own: one that draws the outline straight away, and the batch render.
TEST_F(TurnToTest, AnglesNoClicksReachDrawAndRenderAtThatAngle)
{
    for (const std::int64_t angle : {std::int64_t(400), std::int64_t(359), std::int64_t(-1), drawing::LargestAngle,
                                     -drawing::LargestAngle}) {
        SCOPED_TRACE(angle);
        ShownSession fresh;
        ASSERT_TRUE(fresh.ready());
        ::turnTo(fresh, angle);
        EXPECT_EQ(outcomeOf(fresh), (Outcome{angle, 1, startupWithOutlineAt(angle), readoutAt(angle)}));
        clickInSession(fresh, "N");
        const raster::Raster rendered =
            batch::renderedView(window::builtInPicture(), window::SourceBox::AsDefined, angle);
        EXPECT_EQ(fresh.controls().view.shown().raster(), rendered)
            << testsupport::describeDifferences(fresh.controls().view.shown().raster(), rendered);
    }
}

// "L"'s own stop is untouched: at 400 it only erases, and then does
// nothing; "R" then draws at 398. Below the stop an odd angle steps on by 2.
TEST_F(TurnToTest, TheStopOfLStaysAt360)
{
    turnTo(400);
    clickInSession(shown, "L");
    EXPECT_EQ(now(), (Outcome{400, 0, testsupport::expectedStartupView(), readoutAt(400)}));
    clickInSession(shown, "L");
    EXPECT_EQ(now(), (Outcome{400, 0, testsupport::expectedStartupView(), readoutAt(400)}));
    clickInSession(shown, "R");
    EXPECT_EQ(now(), (Outcome{398, 1, startupWithOutlineAt(398), readoutAt(398)}));

    turnTo(359);
    clickInSession(shown, "L");
    EXPECT_EQ(now(), (Outcome{361, 1, startupWithOutlineAt(361), readoutAt(361)}));
    clickInSession(shown, "L");
    EXPECT_EQ(now(), (Outcome{361, 0, testsupport::expectedStartupView(), readoutAt(361)}));
}

// The dialog offers the range --angle takes and nothing past it: a number
// typed beyond it is held at the limit.
TEST_F(TurnToTest, AsksWithinTheRangeOfTheCommandLine)
{
    const TurnToAnswer answer(QStringLiteral("9007199254740999"));
    shown.press(QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_EQ(answer.range(), std::make_pair(-double(drawing::LargestAngle), double(drawing::LargestAngle)));
    EXPECT_LE(shown.session.window().state().angle, drawing::LargestAngle);
}

} // namespace
