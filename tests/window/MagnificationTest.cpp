#include "support/ExpectedView.h"
#include "support/LargePictureSession.h"
#include "support/ShownWidgets.h"
#include "support/ShownSession.h"

#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "window/MainWindow.h"
#include "window/PictureSession.h"
#include "window/WindowCommandTable.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using raster::Raster;
using testsupport::onScreen;
using testsupport::shownPixels;

// Shown at 200 % and 800 %, the built-in picture's start-up view is what
// Qt's own nearest-pixel scaling makes of the view worked out from the
// picture, pixel for pixel, and the buttons keep their size on the shown
// view's corners and middle.
TEST(MagnificationTest, EachPixelIsAnExactBlockAt200And800Percent)
{
    for (const int magnification : {2, 8}) {
        SCOPED_TRACE(magnification);
        testsupport::ShownSession shown;
        ASSERT_TRUE(shown.ready());
        shown.session.window().setZoom(magnification);
        QWidget &view = *shown.controls().view.widget();
        const int side = 173 * magnification;
        ASSERT_EQ(view.size(), QSize(side, side));
        const QImage expected = testsupport::imageOf(testsupport::expectedStartupView())
                                    .scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QImage actual = shownPixels(view);
        int wrong = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                wrong += actual.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(wrong, 0) << "of " << side * side << " shown pixels";
        EXPECT_EQ(shown.controls().turnLeftButton.widget()->geometry(), QRect(0, 0, 17, 17));
        EXPECT_EQ(shown.controls().turnRightButton.widget()->geometry(), QRect(side - 17, 0, 17, 17));
        EXPECT_EQ(shown.controls().renderButton.widget()->size(), QSize(33, 17));
        // The full-size view is unchanged.
        EXPECT_TRUE(shown.controls().view.shown().raster() == testsupport::expectedStartupView());
    }
}

// An outline drawn at 400 % shows as blocks too, each over its own pixel.
TEST(MagnificationTest, AnOutlineDrawnWhileMagnifiedShowsAsBlocks)
{
    testsupport::ShownSession shown;
    ASSERT_TRUE(shown.ready());
    shown.session.window().setZoom(4);
    shown.press(window::keysOf(window::WindowCommand::TurnLeft).front());
    QCoreApplication::processEvents();
    const Raster &view = shown.controls().view.shown().raster();
    const QImage expected = testsupport::imageOf(view).scaled(173 * 4, 173 * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_TRUE(shownPixels(*shown.controls().view.widget()) == expected);
}

// A session on a picture larger than the offscreen platform's 800 x 600
// screen, opened at fit.
class LargePictureZoomTest : public testsupport::LargePictureSession
{
protected:
    void SetUp() override
    {
        LargePictureSession::SetUp();
        ASSERT_TRUE(session.window().zoomedToFit());
        ASSERT_LT(session.window().zoom(), 1.0);
    }

    QWidget &view() { return *controls().view.widget(); }
};

// From fit, each step changes the shown view by about √2, the first one
// too; above actual size the steps are whole magnifications, up to 3200 %;
// the keypad's + and - step alike.
TEST_F(LargePictureZoomTest, StepsAreAboutTheSquareRootOfTwoFromFitOnAndWholeAboveActualSize)
{
    const int side = controls().view.ScaleWidth();
    const struct
    {
        const char *name;
        QKeyCombination in;
        QKeyCombination out;
    } keys[] = {
        {"Ctrl++ and Ctrl+-", QKeyCombination(Qt::ControlModifier, Qt::Key_Plus),
         QKeyCombination(Qt::ControlModifier, Qt::Key_Minus)},
        {"keypad + and -", QKeyCombination(Qt::KeypadModifier, Qt::Key_Plus),
         QKeyCombination(Qt::KeypadModifier, Qt::Key_Minus)},
    };
    for (const auto &[name, in, out] : keys) {
        SCOPED_TRACE(name);
        press(QKeyCombination(Qt::ControlModifier, Qt::Key_0));
        const int fitted = view().width();
        press(out);
        const double firstOut = double(fitted) / view().width();
        EXPECT_GE(firstOut, 1.18);
        EXPECT_LE(firstOut, 1.69);
        press(QKeyCombination(Qt::ControlModifier, Qt::Key_0));
        ASSERT_EQ(view().width(), fitted);
        press(in);
        const double firstIn = double(view().width()) / fitted;
        EXPECT_GE(firstIn, 1.18);
        EXPECT_LE(firstIn, 1.69);

        // On up to the largest zoom: below actual size steps of √2, above
        // it whole magnifications.
        std::vector<int> magnifications;
        int shownBefore = view().width();
        for (int step = 0; step < 20; ++step) {
            press(in);
            const int shownNow = view().width();
            if (shownNow == shownBefore)
                break;
            if (shownNow > side) {
                EXPECT_EQ(shownNow % side, 0) << shownNow;
                magnifications.push_back(shownNow / side);
            } else if (shownBefore >= fitted * 1.3) {
                EXPECT_NEAR(double(shownNow) / shownBefore, std::sqrt(2.0), 0.01);
            }
            shownBefore = shownNow;
        }
        EXPECT_EQ(magnifications, (std::vector<int>{2, 3, 4, 6, 8, 11, 16, 23, 32}));
        // And back down by the same steps.
        press(out);
        EXPECT_EQ(view().width(), 23 * side);
    }
}

// The view's pixel under the pointer stays under it while Ctrl and the
// wheel zoom in, past actual size, and out again; the window keeps its size.
TEST_F(LargePictureZoomTest, CtrlWheelZoomsAboutThePointer)
{
    const QSize windowSize = window()->size();
    const Raster &pixels = controls().view.shown().raster();
    const QPoint pointer = view().mapToGlobal(QPoint(view().width() / 3, view().height() / 4));
    // The pixels of the view that the shown pixel under the pointer shows,
    // from the proportion alone: those from where the shown pixel starts
    // to where it ends, each end widened to the pixel it falls in.
    const auto underPointer = [&] {
        const QPoint at = view().mapFromGlobal(pointer);
        const auto first = [](int shownAt, int length, int shownLength) {
            return int(std::int64_t(shownAt) * length / shownLength);
        };
        const auto last = [](int shownAt, int length, int shownLength) {
            return int((std::int64_t(shownAt + 1) * length + shownLength - 1) / shownLength) - 1;
        };
        const int width = pixels.width();
        const int height = pixels.height();
        return QRect(QPoint(first(at.x(), width, view().width()), first(at.y(), height, view().height())),
                     QPoint(std::max(first(at.x(), width, view().width()), last(at.x(), width, view().width())),
                            std::max(first(at.y(), height, view().height()), last(at.y(), height, view().height()))));
    };
    const QRect before = underPointer();
    // Where a wheel turn over the view arrives once the view and the
    // client area have let it pass: the scroll area's viewport, which
    // would otherwise scroll.
    QWidget *viewport = window()->findChild<QAbstractScrollArea *>()->viewport();
    const auto turn = [&](int notches) {
        QWheelEvent wheel(viewport->mapFromGlobal(QPointF(pointer)), QPointF(pointer), QPoint(),
                          QPoint(0, 120 * notches), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QCoreApplication::processEvents();
    };
    for (const int notches : {1, 1, 2, 3, -2, -5}) {
        SCOPED_TRACE(notches);
        const int shownBefore = view().width();
        turn(notches);
        EXPECT_NE(view().width(), shownBefore) << "the wheel did not zoom";
        const QRect now = underPointer();
        EXPECT_TRUE(now.intersects(before)) << "pixels " << now.x() << "," << now.y() << " to " << now.right() << ","
                                            << now.bottom() << " under the pointer, at first " << before.x() << ","
                                            << before.y() << " to " << before.right() << "," << before.bottom();
        EXPECT_EQ(window()->size(), windowSize);
    }
    EXPECT_FALSE(session.window().zoomedToFit());
}

// Scrolled, the buttons lie on the top edge of the part of the view in
// sight: "L" at its left, "R" at its right, "Ren" in its middle; scrolled
// back, they lie on the view's own corners again.
TEST_F(LargePictureZoomTest, TheButtonsStayInSightWhileTheViewScrolls)
{
    session.window().setZoom(2);
    QCoreApplication::processEvents();
    auto *scrollArea = window()->findChild<QAbstractScrollArea *>();
    ASSERT_NE(scrollArea, nullptr);
    const struct
    {
        const char *where;
        double across;
        double down;
    } places[] = {{"in the middle", 0.5, 0.5}, {"at the view's far corner", 1.0, 1.0}, {"right only", 1.0, 0.0},
                  {"back", 0, 0}};
    for (const auto &place : places) {
        SCOPED_TRACE(place.where);
        QScrollBar *across = scrollArea->horizontalScrollBar();
        QScrollBar *down = scrollArea->verticalScrollBar();
        ASSERT_GT(across->maximum(), 0);
        ASSERT_GT(down->maximum(), 0);
        // As far as the view reaches: the client area goes on beyond it.
        const QSize viewport = scrollArea->viewport()->size();
        across->setValue(int((view().width() - viewport.width()) * place.across));
        down->setValue(int((view().height() - viewport.height()) * place.down));
        QCoreApplication::processEvents();
        const QRect inSight = onScreen(view()) & onScreen(*scrollArea->viewport());
        ASSERT_FALSE(inSight.isEmpty());
        const QRect left = onScreen(*controls().turnLeftButton.widget());
        const QRect right = onScreen(*controls().turnRightButton.widget());
        const QRect render = onScreen(*controls().renderButton.widget());
        EXPECT_EQ(left.topLeft(), inSight.topLeft());
        EXPECT_EQ(right.topRight(), inSight.topRight());
        EXPECT_EQ(render.top(), inSight.top());
        EXPECT_LE(std::abs((render.left() - inSight.left()) - (inSight.right() - render.right())), 1);
    }
    EXPECT_EQ(controls().turnLeftButton.widget()->pos(), QPoint(0, 0));
}

// The share of the shown view that the three buttons cover, read from
// where they are shown.
double buttonsCover(const window::MainWindowControls &controls)
{
    const QRect view(QPoint(0, 0), controls.view.widget()->size());
    QRegion covered;
    for (const platform::CommandButton *button :
         {&controls.turnLeftButton, &controls.renderButton, &controls.turnRightButton})
        covered += button->widget()->geometry() & view;
    double area = 0;
    for (const QRect &part : covered)
        area += double(part.width()) * part.height();
    return area / (double(view.width()) * view.height());
}

// A picture so small that the buttons cover most of its view opens at the
// smallest whole magnification at which they cover at most a quarter of
// it, outside fit mode; the others open at fit, the built-in one at 100 %.
TEST(SmallPictureTest, OpensAtTheSmallestMagnificationTheButtonsLeaveRoomAt)
{
    const struct
    {
        const char *name;
        int width;
        int height;
        // The opening magnification; 0 for fit.
        int magnification;
    } pictures[] = {
        {"a 16 x 16 icon", 16, 16, 3},
        {"a single pixel", 1, 1, 10},
        {"a 32 x 8 strip", 32, 8, 0},
        {"a 40 x 30 picture", 40, 30, 0},
    };
    for (const auto &picture : pictures) {
        SCOPED_TRACE(picture.name);
        window::PictureSession session(testsupport::rasterOf(testsupport::patterned(picture.width, picture.height)),
                                       window::SourceBox::FitsPicture);
        session.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(session.window().form().widget()));
        const window::MainWindowControls &controls = session.window().controls();
        const double opening = session.window().zoom();
        const double cover = buttonsCover(controls);
        session.window().setZoom(1);
        const double coverAtActualSize = buttonsCover(controls);
        if (coverAtActualSize <= 0.5) {
            EXPECT_EQ(picture.magnification, 0) << "covered " << coverAtActualSize << " at 100 %";
            EXPECT_EQ(opening, 1.0);
            continue;
        }
        EXPECT_FALSE(session.window().zoomedToFit());
        EXPECT_LE(cover, 0.25);
        session.window().setZoom(opening - 1);
        EXPECT_GT(buttonsCover(controls), 0.25) << "at " << opening - 1;
        EXPECT_EQ(opening, picture.magnification);
    }
}

TEST(SmallPictureTest, TheBuiltInPictureOpensAtActualSizeInFitMode)
{
    testsupport::ShownSession shown;
    ASSERT_TRUE(shown.ready());
    EXPECT_EQ(shown.session.window().zoom(), 1.0);
    EXPECT_TRUE(shown.session.window().zoomedToFit());
    EXPECT_LE(buttonsCover(shown.controls()), 0.5);
    // What the screen shows: the defined client area, and the start-up view
    // pixel for pixel, worked out from the picture.
    EXPECT_EQ(shown.window()->size(), QSize(446, 276));
    QWidget &view = *shown.controls().view.widget();
    const QImage onScreen = testsupport::shownPixels(view);
    const int border = shown.controls().view.borderWidth();
    const raster::Raster expected = testsupport::expectedStartupView();
    EXPECT_EQ(testsupport::rasterOf(onScreen.copy(border, border, expected.width(), expected.height())), expected);
}

} // namespace
