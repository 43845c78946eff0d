#include "support/WindowTitles.h"
#include "support/ExpectedView.h"
#include "support/MainWindowFixture.h"
#include "support/ShownSession.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What Qt's accessibility API tells an assistive technology about the
// window's controls; the AT-SPI end-to-end test reads the same over D-Bus.
class AccessibilityTest : public testsupport::MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(shown.ready());
    }

    static QAccessibleInterface *interfaceOf(const platform::Control &control)
    {
        return QAccessible::queryAccessibleInterface(control.widget());
    }

    testsupport::ShownSession shown;
};

TEST_F(AccessibilityTest, EveryControlHasARoleANameAndADescription)
{
    const window::MainWindowControls &c = shown.controls();
    const struct
    {
        const platform::Control &control;
        QAccessible::Role role;
        QString name;
    } table[] = {
        {c.turnLeftButton, QAccessible::Button, QStringLiteral("Turn left")},
        {c.turnRightButton, QAccessible::Button, QStringLiteral("Turn right")},
        {c.renderButton, QAccessible::Button, QStringLiteral("Render")},
        {c.view, QAccessible::Graphic, QStringLiteral("Turned picture")},
        {c.sourceBox, QAccessible::Graphic, QStringLiteral("Source picture")},
        {c.angleReadout, QAccessible::StaticText, QStringLiteral("Angle")},
    };
    for (const auto &row : table) {
        QAccessibleInterface *control = interfaceOf(row.control);
        ASSERT_NE(control, nullptr) << row.name.toStdString();
        EXPECT_EQ(control->role(), row.role) << row.name.toStdString();
        EXPECT_EQ(control->text(QAccessible::Name), row.name);
        EXPECT_FALSE(control->text(QAccessible::Description).isEmpty()) << row.name.toStdString();
    }
    // The captions stay as defined.
    EXPECT_EQ(qobject_cast<QAbstractButton *>(c.turnLeftButton.widget())->text(), QStringLiteral("L"));
    EXPECT_EQ(qobject_cast<QAbstractButton *>(c.turnRightButton.widget())->text(), QStringLiteral("R"));
    EXPECT_EQ(qobject_cast<QAbstractButton *>(c.renderButton.widget())->text(), QStringLiteral("Ren"));
}

// Pressing "Turn left" through its accessible action is a click of "L":
// the readout's value and the view follow, as in a window clicked by mouse.
TEST_F(AccessibilityTest, PressingTurnLeftTurnsTheOutlineAsAClickDoes)
{
    QAccessibleInterface *angle = interfaceOf(shown.controls().angleReadout);
    EXPECT_EQ(angle->text(QAccessible::Value), QString::fromStdString(readout()));

    QAccessibleActionInterface *press = interfaceOf(shown.controls().turnLeftButton)->actionInterface();
    ASSERT_NE(press, nullptr);
    ASSERT_TRUE(press->actionNames().contains(QAccessibleActionInterface::pressAction()));
    press->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.session.window().state().angle == 2; }));

    clickTurnLeft();
    EXPECT_EQ(angle->text(QAccessible::Value), QString::fromStdString(readout()));
    EXPECT_EQ(angle->text(QAccessible::Value), QStringLiteral("   2 Degrees"));
    EXPECT_EQ(shown.controls().view.shown().raster(), view())
        << testsupport::describeDifferences(shown.controls().view.shown().raster(), view());
}

// The window is a frame to assistive technologies, and the readout text
// they read but cannot edit.
TEST_F(AccessibilityTest, TheWindowIsAWindowAndTheReadoutOnlyReadOnly)
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(shown.window());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), testsupport::programTitle());

    QAccessibleInterface *box = interfaceOf(shown.controls().angleReadout);
    EXPECT_TRUE(box->state().readOnly);
    EXPECT_FALSE(box->state().editable);
    EXPECT_EQ(box->editableTextInterface(), nullptr);
    ASSERT_NE(box->textInterface(), nullptr);
    EXPECT_EQ(box->textInterface()->text(0, box->textInterface()->characterCount()),
              QString::fromStdString(readout()));
}

// The readout's value is the angle that the clicks and commands reach; the
// AT-SPI test hears each change of it as a value change.
TEST_F(AccessibilityTest, TheReadoutsValueIsTheAngle)
{
    QAccessibleValueInterface *value = interfaceOf(shown.controls().angleReadout)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue(), QVariant(0));
    for (const platform::CommandButton *button : {&shown.controls().turnLeftButton, &shown.controls().turnLeftButton, &shown.controls().turnRightButton})
        QTest::mouseClick(button->widget(), Qt::LeftButton);
    EXPECT_EQ(value->currentValue(), QVariant(2));
    // The fixture's own window came up after the session's.
    shown.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown.window()));
    shown.press(QKeySequence(Qt::CTRL | Qt::Key_Right));
    EXPECT_EQ(value->currentValue(), QVariant(-88));
}

} // namespace
