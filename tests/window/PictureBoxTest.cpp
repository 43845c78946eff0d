#include "support/ExpectedView.h"

#include "platform/PictureBox.h"
#include "raster/ImageConversion.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

using platform::ControlDefinition;
using raster::DrawMode;
using platform::PictureBox;
using raster::Raster;

constexpr raster::Colour Pen = 0x00123456;

// A picture box on a window of its own, shown on the offscreen platform.
class PictureBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(100, 80);
        // Made before the window is shown, so that the child widget appears together with its
        // parent.
        box = std::make_unique<PictureBox>(definition(), &window, QPoint(0, 0));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }

    static ControlDefinition definition()
    {
        return ControlDefinition{.left = 10, .top = 10, .width = 60, .height = 40,
                                 .backColor = raster::Black, .borderStyle = platform::BorderStyle::None};
    }

    // Delivers the repaints that drawing asked for.
    static void settle()
    {
        // Handling one event can post another, so a single pass may leave a repaint waiting.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // What Qt paints for the box, read back from its widget.
    Raster painted() const { return raster::rasterFromImage(box->widget()->grab().toImage()); }

    // The window system has the window painted afresh: here the window is
    // hidden and shown again, which drops what Qt's backing store held.
    void systemRepaint()
    {
        window.hide();
        // Lets the hiding take effect before the window is shown again.
        settle();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }

    // Declared before `box` so that it is destroyed after it: the box's widget is a child of this
    // window.
    QWidget window;
    std::unique_ptr<PictureBox> box;
};

TEST_F(PictureBoxTest, PlacedInWholePixels)
{
    EXPECT_EQ(box->widget()->geometry(), QRect(10, 10, 60, 40));
    EXPECT_EQ(box->ScaleWidth(), 60);
    EXPECT_EQ(box->ScaleHeight(), 40);
    box->setWidth(20.5f); // halfway: to the even neighbour
    box->setHeight(21.5f);
    EXPECT_EQ(box->widget()->size(), QSize(20, 22));
    EXPECT_EQ(box->ScaleWidth(), 20);
    EXPECT_EQ(box->ScaleHeight(), 22);
}

TEST_F(PictureBoxTest, PaintsItsPixelsExactly)
{
    box->setAutoRedraw(true);
    box->setDrawMode(DrawMode::CopyPen);
    box->Line(0, 0, 59, 39, Pen);
    box->Line(3, 30, 50, 30, 0x00FFFFFF);
    settle();
    EXPECT_EQ(painted(), box->shown().raster());
}

TEST_F(PictureBoxTest, SystemRepaintKeepsThePersistentImage)
{
    box->setAutoRedraw(true);
    box->setDrawMode(DrawMode::CopyPen);
    // The columns run from 0 to 59, so an end at 60 makes the line cross the full width whether or
    // not its last point is drawn.
    box->Line(0, 5, 60, 5, Pen);
    settle();
    const Raster drawn = box->shown().raster();
    systemRepaint();
    EXPECT_EQ(box->shown().raster(), drawn);
}

TEST_F(PictureBoxTest, SystemRepaintLosesWhatWasDrawnStraightToTheScreen)
{
    box->setAutoRedraw(false);
    box->setDrawMode(DrawMode::CopyPen);
    box->Line(0, 5, 60, 5, Pen);
    settle();
    EXPECT_EQ(box->Point(30, 5), std::int32_t(Pen)) << "the program's own repaints reset nothing";

    systemRepaint();
    EXPECT_EQ(box->shown().raster(), Raster(60, 40, raster::Black));
}

TEST_F(PictureBoxTest, RepaintsQtMakesForItsOwnWidgetsKeepWhatWasDrawnStraightToTheScreen)
{
    box->setAutoRedraw(false);
    box->setDrawMode(DrawMode::CopyPen);
    box->Line(0, 5, 60, 5, Pen);
    box->Line(2, 0, 2, 40, Pen);
    settle();
    const Raster drawn = box->shown().raster();

    // A child lying on the box, shown, hidden and repainted, as the buttons
    // on the view are; the box repainted whole; the window moved.
    QWidget child(box->widget());
    // Covers columns 0 to 19 and rows 0 to 9, and so lies over part of both lines, at row 5 and
    // column 2. Pixels lost beneath it would be noticed.
    child.setGeometry(0, 0, 20, 10);
    // The order matters, since the child has to be shown before it can be repainted or hidden.
    // update() only queues a paint, which settle() delivers, while repaint() paints during the
    // call.
    const std::pair<const char *, std::function<void()>> repaints[] = {
        {"a child shown", [&] { child.show(); }},
        {"a child repainted", [&] { child.update(); }},
        {"a child hidden", [&] { child.hide(); }},
        {"the box repainted", [&] { box->widget()->update(); }},
        {"the box repainted at once", [&] { box->widget()->repaint(); }},
        {"the window moved", [&] { window.move(window.pos() + QPoint(7, 3)); }},
    };
    for (const auto &[what, repaint] : repaints) {
        repaint();
        settle();
        EXPECT_EQ(box->shown().raster(), drawn) << what;
        // The grab includes the child, but a bare QWidget paints no background, so the lines must
        // show through it.
        EXPECT_EQ(painted(), drawn) << what << ": what Qt paints";
    }
}

TEST_F(PictureBoxTest, ResizedWindowRepaintsTheBoxAsTheSystemDoes)
{
    box->setAutoRedraw(false);
    box->Line(0, 5, 60, 5, Pen);
    settle();
    for (const QSize size : {QSize(1, 1), QSize(3000, 2000), QSize(100, 80)}) {
        window.resize(size);
        settle();
    }
    EXPECT_EQ(box->shown().raster(), Raster(60, 40, raster::Black));
}

// While the client area is resized one side at a time, the widget can be
// wider than it and less tall, which no zoom shows: the box paints its
// pixels as they are, without reading outside them or dividing by an empty
// block.
TEST_F(PictureBoxTest, AWidgetLargerOneWayAndSmallerTheOtherPaintsThePixelsAsTheyAre)
{
    box->Line(0, 5, 60, 5, Pen);
    settle();
    QWidget &shower = *box->widget();
    for (const QSize size : {QSize(90, 30), QSize(50, 70)}) {
        SCOPED_TRACE(size.width());
        shower.resize(size);
        const QImage image = shower.grab().toImage();
        ASSERT_EQ(image.size(), size);
        EXPECT_EQ(testsupport::colourAt(image, 10, 5), Pen);
        EXPECT_EQ(testsupport::colourAt(image, 10, 6), raster::Black);
    }
}

TEST(PictureBoxBorderTest, SunkenBorderTakesTwoPixelsASide)
{
    QWidget window;
    const ControlDefinition definition{.width = 20, .height = 15,
                                       .backColor = 0x00336699};
    PictureBox box(definition, &window, QPoint(0, 0));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(box.ScaleWidth(), 16);
    EXPECT_EQ(box.ScaleHeight(), 11);
    EXPECT_EQ(box.clientOrigin(), QPoint(2, 2));

    const QImage painted = box.widget()->grab().toImage();
    EXPECT_EQ(testsupport::colourAt(painted, 2, 2), 0x00336699u) << "the client area starts inside the border";
    EXPECT_EQ(testsupport::colourAt(painted, 17, 12), 0x00336699u);
    // Sunken: dark above and left, light below and right.
    EXPECT_LT(qGray(painted.pixel(0, 5)), qGray(painted.pixel(19, 5)));
    EXPECT_LT(qGray(painted.pixel(5, 0)), qGray(painted.pixel(5, 14)));
}

} // namespace
