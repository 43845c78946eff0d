#include "support/ShownSession.h"

#include "platform/CommandButton.h"
#include "platform/PictureBox.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Controls = window::MainWindowControls;

// Every focus event any widget gets while it lives, as "in Turn left" or
// "out Render" (the widget's accessible name, or its class).
class FocusEvents final : public QObject
{
public:
    FocusEvents() { qApp->installEventFilter(this); }
    ~FocusEvents() override { qApp->removeEventFilter(this); }

    std::vector<std::string> seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            const auto *widget = qobject_cast<QWidget *>(watched);
            const QString name = widget && !widget->accessibleName().isEmpty()
                                     ? widget->accessibleName()
                                     : QString::fromLatin1(watched->metaObject()->className());
            seen.push_back((event->type() == QEvent::FocusIn ? "in " : "out ") + name.toStdString());
        }
        return false;
    }
};

struct FocusRow
{
    const char *name;
    // The button the user moved the focus to before the render.
    std::function<const platform::CommandButton &(const Controls &)> focused;
    // How the render is asked for.
    std::function<void(testsupport::ShownSession &)> render;
};

void pressReturn(testsupport::ShownSession &shown)
{
    shown.press(QKeySequence(Qt::Key_Return));
}

void pressSpace(testsupport::ShownSession &)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCoreApplication::processEvents();
}

void clickRender(testsupport::ShownSession &shown)
{
    QTest::mouseClick(shown.controls().renderButton.widget(), Qt::LeftButton);
    QCoreApplication::processEvents();
}

// A render hides the three buttons while it draws. Whichever had the focus
// has it afterwards, and no widget had a focus event meanwhile: a screen
// reader has nothing to speak.
TEST(FocusTest, ARenderLeavesTheFocusWhereItWas)
{
    const FocusRow rows[] = {
        {"Return on Ren", [](const Controls &c) -> const platform::CommandButton & { return c.renderButton; }, pressReturn},
        {"Space on Ren", [](const Controls &c) -> const platform::CommandButton & { return c.renderButton; }, pressSpace},
        {"Return on L", [](const Controls &c) -> const platform::CommandButton & { return c.turnLeftButton; }, pressReturn},
        {"Return on R", [](const Controls &c) -> const platform::CommandButton & { return c.turnRightButton; }, pressReturn},
        {"a click on Ren", [](const Controls &c) -> const platform::CommandButton & { return c.renderButton; }, clickRender},
    };
    for (const FocusRow &row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::ShownSession shown;
        ASSERT_TRUE(shown.ready());
        QWidget *button = row.focused(shown.controls()).widget();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), button);
        const raster::Raster before = shown.controls().view.shown().raster();

        const FocusEvents events;
        row.render(shown);
        ASSERT_NE(shown.controls().view.shown().raster(), before) << "nothing was rendered";
        EXPECT_EQ(events.seen, std::vector<std::string>{});
        EXPECT_EQ(QApplication::focusWidget(), button);
    }
}

// The commands that turn the outline move no focus either.
TEST(FocusTest, TurningMovesNoFocus)
{
    testsupport::ShownSession shown;
    ASSERT_TRUE(shown.ready());
    QWidget *focused = QApplication::focusWidget();
    const FocusEvents events;
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Left), QKeySequence(Qt::CTRL | Qt::Key_Left),
                                    QKeySequence(Qt::Key_Right), QKeySequence(Qt::CTRL | Qt::Key_Right)})
        shown.press(key);
    EXPECT_EQ(shown.session.window().state().angle, 0);
    EXPECT_EQ(events.seen, std::vector<std::string>{});
    EXPECT_EQ(QApplication::focusWidget(), focused);
}

} // namespace
