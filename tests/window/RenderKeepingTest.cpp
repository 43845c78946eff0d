// "Keep the render when the window repaints": off as the program starts,
// the render is lost to black at a system repaint (a resize by the user), as
// it always has been; on, the view keeps it, pixel for pixel the render of a
// window that was never shown. The choice is remembered.
#include "support/ShownSession.h"
#include "support/TemporarySettings.h"

#include "platform/CommandButton.h"
#include "platform/PictureBox.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using raster::Raster;
using testsupport::ShownSession;

const QString KeepRender = QStringLiteral("Keep the render when the window repaints");

// The view after a render at `angle`, from a window that is never shown.
Raster renderOfUnshown(std::int64_t angle)
{
    window::MainWindow unshown(window::builtInPicture());
    unshown.load();
    unshown.turnTo(angle);
    unshown.controls().renderButton.click();
    return unshown.controls().view.shown().raster();
}

// Whether the menu a user opens shows the item checked.
bool checkedInMenu(ShownSession &shown)
{
    QMenu *menu = shown.openMenuByRightClick();
    EXPECT_NE(menu, nullptr);
    const QAction *item = testsupport::menuItem(*menu, KeepRender);
    const bool checked = item && item->isCheckable() && item->isChecked();
    menu->close();
    return checked;
}

// Renders at 6 degrees, then resizes the window as its user would.
void renderThenResize(ShownSession &shown)
{
    shown.session.window().turnTo(6);
    shown.press(QKeySequence(Qt::Key_Return));
    shown.window()->resize(shown.window()->size() + QSize(60, 40));
    QTest::qWait(50);
    QCoreApplication::processEvents();
}

TEST(RenderKeepingTest, OffTheResizeShowsBlackOnItKeepsTheRenderAndTheChoiceStays)
{
    const testsupport::TemporarySettings settings;
    const Raster rendered = renderOfUnshown(6);
    const Raster black(rendered.width(), rendered.height(), raster::Black);
    {
        ShownSession shown;
        ASSERT_TRUE(shown.ready());
        EXPECT_FALSE(checkedInMenu(shown));
        renderThenResize(shown);
        EXPECT_EQ(shown.controls().view.shown().raster(), black);

        shown.action(KeepRender)->trigger();
        EXPECT_TRUE(checkedInMenu(shown));
        renderThenResize(shown);
        EXPECT_EQ(shown.controls().view.shown().raster(), rendered);
    }
    {
        // The next run: still on, and for a picture opened later too.
        ShownSession shown;
        ASSERT_TRUE(shown.ready());
        EXPECT_TRUE(checkedInMenu(shown));
        renderThenResize(shown);
        EXPECT_EQ(shown.controls().view.shown().raster(), rendered);

        shown.action(KeepRender)->trigger();
        EXPECT_FALSE(checkedInMenu(shown));
        renderThenResize(shown);
        EXPECT_EQ(shown.controls().view.shown().raster(), black);
    }
}

} // namespace
