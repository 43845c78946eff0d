#include "support/ExpectedView.h"
#include "support/LargePictureSession.h"
#include "support/ShownWidgets.h"
#include "support/FileDialogAnswer.h"
#include "support/ShownSession.h"

#include "batch/OnePictureRender.h"
#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "platform/ZoomedImage.h"
#include "window/WindowCommandTable.h"
#include "window/MainWindow.h"
#include "window/MainWindowDefinition.h"
#include "window/PictureSession.h"

#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

using raster::Raster;
using testsupport::onScreen;
using testsupport::shownPixels;

using testsupport::largePicture;

// A session on the large picture, shown and active, its errors caught.
class ZoomTest : public testsupport::LargePictureSession
{
protected:
    const Raster &view() { return controls().view.shown().raster(); }
    using LargePictureSession::press;
    void press(const QList<QKeySequence> &keys) { press(keys.front()[0]); }

    void expectTheOutlineVisible();
};

TEST_F(ZoomTest, ALargePictureOpensFittedToTheScreenWithEveryControlOnIt)
{
    const QRect available = window()->screen()->availableGeometry();
    EXPECT_TRUE(session.window().zoomedToFit());
    EXPECT_LT(session.window().zoom(), 1.0);
    EXPECT_TRUE(available.contains(window()->frameGeometry()))
        << "frame at " << window()->frameGeometry().x() << "," << window()->frameGeometry().y() << " "
        << window()->frameGeometry().width() << "x" << window()->frameGeometry().height();
    const window::MainWindowControls &c = controls();
    for (const platform::Control *control :
         std::initializer_list<const platform::Control *>{&c.view, &c.sourceBox, &c.renderButton, &c.turnLeftButton, &c.turnRightButton, &c.angleReadout}) {
        SCOPED_TRACE(control->widget()->accessibleName().toStdString());
        EXPECT_TRUE(available.contains(onScreen(*control->widget())));
    }
    // The buttons keep their size on the shown view's top edge: left,
    // middle and right.
    const QRect shownView = onScreen(*c.view.widget());
    EXPECT_EQ(onScreen(*c.turnLeftButton.widget()).topLeft(), shownView.topLeft());
    EXPECT_EQ(onScreen(*c.turnRightButton.widget()).topRight(), shownView.topRight());
    EXPECT_EQ(c.turnLeftButton.widget()->size(), QSize(17, 17));
    EXPECT_EQ(c.turnRightButton.widget()->size(), QSize(17, 17));
    // The readout beneath the shown view, the source box right of it.
    EXPECT_EQ(onScreen(*c.angleReadout.widget()).top(), shownView.bottom() + 1 + window::ReadoutGapBelowView);
    EXPECT_EQ(onScreen(*c.sourceBox.widget()).left(), shownView.right() + 1 + window::SourceGapRightOfView);
    // The source box is scaled alike, inside its border of 2 pixels a side.
    const double zoom = double(shownView.width()) / c.view.ScaleWidth();
    EXPECT_NEAR(c.sourceBox.widget()->width() - 4, 900 * zoom, 1.0);
    EXPECT_NEAR(c.sourceBox.widget()->height() - 4, 700 * zoom, 1.0);
}

TEST_F(ZoomTest, RenButtonSitsInTheMiddleOfTheShownView)
{
    press(window::keysOf(window::WindowCommand::TurnLeft));
    const QRect shownView = onScreen(*controls().view.widget());
    const QRect ren = onScreen(*controls().renderButton.widget());
    EXPECT_EQ(ren.top(), shownView.top());
    EXPECT_LE(std::abs((ren.left() - shownView.left()) - (shownView.right() - ren.right())), 1);
}

// Wherever the definition puts the window, it comes up within the screen.
TEST(WindowPlaceTest, TheFrameLiesWithinTheAvailableArea)
{
    const struct
    {
        const char *where;
        int left;
        int top;
    } places[] = {
        {"as defined", 105, 102},
        {"beyond the bottom right", 1334, 1334},
        {"above and left of the screen", -600, -600},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.where);
        window::MainWindowDefinition definition = window::mainWindowDefinition(testsupport::rasterOf(largePicture()),
                                                                   window::SourceBox::FitsPicture);
        definition.form.clientLeft = place.left;
        definition.form.clientTop = place.top;
        window::MainWindow window(definition);
        window.show();
        QWidget *widget = window.form().widget();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
        EXPECT_TRUE(widget->screen()->availableGeometry().contains(widget->frameGeometry()))
            << widget->frameGeometry().x() << "," << widget->frameGeometry().y();
    }
}

// The pixels stay full size and exact whatever the zoom: Ctrl+S saves what
// a batch render at the same angle writes, and Ctrl+C copies it.
TEST_F(ZoomTest, AtFitCtrlSAndCtrlCGiveTheFullSizeRender)
{
    press(window::keysOf(window::WindowCommand::TurnLeft));
    press(window::keysOf(window::WindowCommand::TurnLeft));
    press(window::keysOf(window::WindowCommand::Render));
    QTemporaryDir folder;
    const QString path = folder.filePath("view.png");
    const testsupport::FileDialogAnswer answer(path);
    press(window::keysOf(window::WindowCommand::SaveView));
    ASSERT_TRUE(answer.answered()) << "no file dialog appeared";
    const Raster batch = batch::renderedView(testsupport::rasterOf(largePicture()), window::SourceBox::FitsPicture, 4);
    const Raster saved = testsupport::rasterOf(QImage(path));
    EXPECT_EQ(saved.width(), 1146);
    EXPECT_TRUE(saved == batch) << testsupport::describeDifferences(saved, batch);
    // The window is active again once the dialog has gone.
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    press(window::keysOf(window::WindowCommand::CopyView));
    const Raster copied = testsupport::rasterOf(QImage::fromData(testsupport::clipboardPng(), "PNG"));
    EXPECT_TRUE(copied == batch) << testsupport::describeDifferences(copied, batch);
}

// Scaled down, every shown pixel over the outline is the inverse of what it
// shows without the outline, and every other one is as it was: the line
// neither fades into the picture nor vanishes where it is thinner than a
// shown pixel. The outline's pixels come from the full-size views before
// and after "L".
void ZoomTest::expectTheOutlineVisible()
{
    QWidget &shown = *controls().view.widget();
    ASSERT_LT(shown.width(), view().width());
    const Raster before = view();
    const QImage shownBefore = shownPixels(shown);
    press(window::keysOf(window::WindowCommand::TurnLeft));
    const QImage shownAfter = shownPixels(shown);
    const std::vector<QPoint> outline = testsupport::differences(before, view());
    ASSERT_FALSE(outline.empty());

    const platform::ZoomAxis across{view().width(), shown.width()};
    const platform::ZoomAxis down{view().height(), shown.height()};
    std::set<std::pair<int, int>> overOutline;
    for (const QPoint p : outline)
        overOutline.insert({across.shownAt(p.x()), down.shownAt(p.y())});
    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const raster::Colour was = testsupport::colourAt(shownBefore, x, y);
            const raster::Colour expected = overOutline.count({x, y}) ? raster::inverted(was) : was;
            wrong += testsupport::colourAt(shownAfter, x, y) != expected;
        }
    EXPECT_EQ(wrong, 0) << "of " << overOutline.size() << " shown pixels over the outline";
}

TEST_F(ZoomTest, TheOutlineStaysVisibleAtAQuarter)
{
    session.window().setZoom(0.25);
    expectTheOutlineVisible();
}

TEST_F(ZoomTest, TheOutlineStaysVisibleAtFit)
{
    expectTheOutlineVisible();
}

// A zoom change is the program's own: the render stays. A resize by the user
// is a system repaint, which takes the render away as it always did.
TEST_F(ZoomTest, AZoomChangeKeepsARenderAndAResizeStillResetsIt)
{
    press(window::keysOf(window::WindowCommand::TurnLeft));
    press(window::keysOf(window::WindowCommand::Render));
    const Raster rendered = view();
    ASSERT_FALSE(controls().view.AutoRedraw());
    for (const auto &[name, keys] : {std::pair{"zoom out", window::keysOf(window::WindowCommand::ZoomOut)},
                                     std::pair{"zoom in", window::keysOf(window::WindowCommand::ZoomIn)},
                                     std::pair{"actual size", window::keysOf(window::WindowCommand::ActualSize)},
                                     std::pair{"fit", window::keysOf(window::WindowCommand::ZoomToFit)}}) {
        SCOPED_TRACE(name);
        const QSize shownBefore = controls().view.widget()->size();
        press(keys);
        EXPECT_NE(controls().view.widget()->size(), shownBefore) << "the zoom did not change";
        EXPECT_TRUE(view() == rendered);
    }
    window()->resize(window()->size() - QSize(40, 30));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view() == Raster(rendered.width(), rendered.height(), controls().view.BackColor()))
        << "the resize kept the render";
}

// At actual size the view is larger than the screen: the window still fits
// it, and the client area scrolls.
TEST_F(ZoomTest, AtActualSizeTheWindowFitsAndTheViewScrolls)
{
    press(window::keysOf(window::WindowCommand::ActualSize));
    EXPECT_EQ(session.window().zoom(), 1.0);
    EXPECT_EQ(controls().view.widget()->size(), QSize(1146, 1146));
    EXPECT_TRUE(window()->screen()->availableGeometry().contains(window()->frameGeometry()));
    // One step out from actual size, and back.
    press(window::keysOf(window::WindowCommand::ZoomOut));
    EXPECT_DOUBLE_EQ(session.window().zoom(), std::sqrt(0.5));
    press(window::keysOf(window::WindowCommand::ZoomIn));
    EXPECT_EQ(session.window().zoom(), 1.0);
}

} // namespace
