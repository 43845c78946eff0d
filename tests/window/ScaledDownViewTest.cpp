// The view shown scaled down is updated only where its pixels change; what
// it shows must stay exactly the scaled-down image of the whole view worked
// out afresh, whatever the zoom and whatever drew.
#include "support/ExpectedView.h"
#include "support/ShownSession.h"
#include "support/ShownWidgets.h"

#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "platform/ZoomedImage.h"
#include "window/MainWindow.h"
#include "window/PictureSession.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// What the view's widget shows inside its border, as Qt paints it.
QImage shownClientArea(platform::PictureBox &view)
{
    return testsupport::shownPixels(*view.widget()).copy(QRect(view.clientOrigin(), view.shownClientSize()));
}

// The number of pixels in which two images differ, or all of them when
// their sizes do.
int differingPixels(const QImage &one, const QImage &other)
{
    if (one.size() != other.size())
        return other.width() * other.height();
    int differing = 0;
    for (int y = 0; y < other.height(); ++y)
        for (int x = 0; x < other.width(); ++x)
            differing += testsupport::colourAt(one, x, y) != testsupport::colourAt(other, x, y);
    return differing;
}

// The pixels of the window that differ between what it holds as Qt last
// painted it, the repaints of the changed parts included (the offscreen
// screen grabs the window's backing store), and the whole window painted
// afresh.
int differingFromAFreshPaint(platform::PictureBox &view)
{
    QWidget &window = *view.widget()->window();
    const QImage painted =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QImage fresh(window.size(), QImage::Format_RGB32);
    window.render(&fresh);
    return differingPixels(painted, fresh);
}

// The number of pixels of `shown` that differ from the scaled-down image of
// the whole view worked out afresh.
int differingFromAFreshZoom(platform::PictureBox &view, const QImage &shown)
{
    const QImage fresh = platform::zoomedImage(view.shown().raster(), view.invertedPixels(), view.shownClientSize(),
                                               QRect(QPoint(0, 0), view.shownClientSize()));
    return differingPixels(shown, fresh);
}

TEST(ScaledDownViewTest, AfterEachClickTheViewShowsWhatAFreshZoomOfItGives)
{
    // 0 stands for fit; the others give blocks of uneven sizes.
    for (const double zoom : {0.0, 0.5, 0.37, 0.2113, 0.05}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        window::PictureSession session(testsupport::rasterOf(testsupport::patterned(700, 500)),
                                       window::SourceBox::FitsPicture);
        session.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(session.window().form().widget()));
        window::MainWindow &window = session.window();
        if (zoom > 0)
            window.setZoom(zoom);
        const window::MainWindowControls &controls = window.controls();
        platform::PictureBox &view = controls.view;
        ASSERT_LT(view.shownClientSize().width(), view.ScaleWidth());

        const struct
        {
            const char *name;
            std::function<void()> click;
        } clicks[] = {
            {"L", [&] { controls.turnLeftButton.click(); }},
            {"L again", [&] { controls.turnLeftButton.click(); }},
            {"R", [&] { controls.turnRightButton.click(); }},
            {"a quarter turn", [&] { window.turnLeft(45); }},
            {"Ren", [&] { controls.renderButton.click(); }},
            {"L on the render", [&] { controls.turnLeftButton.click(); }},
            {"R on the render", [&] { controls.turnRightButton.click(); }},
            {"to 17 degrees", [&] { window.turnTo(17); }},
        };
        for (const auto &[name, click] : clicks) {
            SCOPED_TRACE(name);
            click();
            // The repaint is asked for once the click returns, and painted
            // on the update request that follows.
            for (int round = 0; round < 3; ++round)
                QCoreApplication::processEvents();
            EXPECT_EQ(differingFromAFreshZoom(view, shownClientArea(view)), 0);
            EXPECT_EQ(differingFromAFreshPaint(view), 0);
        }
    }
}

} // namespace
