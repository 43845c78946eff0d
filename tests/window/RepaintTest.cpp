#include "support/ExpectedView.h"
#include "support/MainWindowFixture.h"

#include "window/RenderClick.h"
#include "platform/PictureBoxWidget.h"
#include "raster/ImageConversion.h"
#include "window/MainWindowDefinition.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

using raster::Raster;
using testsupport::withInverted;

const Raster Black(173, 173, raster::Black);

// What a picture box shows each time Qt paints its widget.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(const platform::PictureBox &box) : m_box(box) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // Copied pixel by pixel: a plain copy would share the pixels
            // the render's workers are still writing.
            const Raster &shown = m_box.shown().raster();
            Raster copy = Raster::uninitialised(shown.width(), shown.height());
            copy.copyFrom(shown);
            shownAtPaint.push_back(std::move(copy));
        }
        return false;
    }

    std::vector<Raster> shownAtPaint;

private:
    const platform::PictureBox &m_box;
};

// The view at `angle` after a render, from a window that is never shown.
Raster renderedView(std::int64_t angle)
{
    window::MainWindow hidden(window::builtInPicture());
    hidden.load();
    hidden.setAngle(angle);
    hidden.controls().renderButton.click();
    return hidden.controls().view.shown().raster();
}

// System repaints of the view (the window painted afresh, as after it was
// resized) before, between and after outlines and renders, and the repaints
// Qt makes for its own widgets, which lose nothing.
class RepaintTest : public testsupport::MainWindowFixture
{
protected:
    // The window hidden and shown again: Qt paints it afresh.
    void systemRepaint()
    {
        QWidget *form = window.form().widget();
        form->hide();
        QCoreApplication::processEvents();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        QCoreApplication::processEvents();
    }

    // Every kind of repaint Qt makes for the buttons lying on the view, and
    // for the focus moving between them, with the events each causes.
    void deliverTheButtonsOwnRepaints()
    {
        const window::MainWindowControls &c = controls();
        QWidget *view = c.view.widget();
        const QPoint away(view->width() / 2, view->height() - 5);
        for (const platform::CommandButton *button : {&c.turnLeftButton, &c.renderButton, &c.turnRightButton}) {
            QWidget *widget = button->widget();
            QTest::mouseMove(widget); // hovered
            QCoreApplication::processEvents();
            QTest::mouseMove(view, away);
            QCoreApplication::processEvents();
            widget->setFocus(); // focus gained, then lost to the next
            QCoreApplication::processEvents();
        }
        // Pressed, then released away from the button: no click.
        QTest::mousePress(c.renderButton.widget(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QTest::mouseRelease(view, Qt::LeftButton, {}, away);
        QCoreApplication::processEvents();
        for (const platform::CommandButton *button : {&c.turnLeftButton, &c.renderButton, &c.turnRightButton}) {
            button->widget()->hide();
            QCoreApplication::processEvents();
            button->widget()->show();
            QCoreApplication::processEvents();
            button->widget()->repaint();
        }
        c.angleReadout.widget()->repaint();
        QCoreApplication::processEvents();
    }

    void stepTo(std::int64_t angle)
    {
        while (state().angle < angle)
            clickTurnLeft();
    }
};

TEST_F(RepaintTest, BeforeTheFirstRenderEverythingIsKept)
{
    systemRepaint();
    EXPECT_EQ(view(), testsupport::expectedStartupView());
    clickTurnLeft();
    systemRepaint();
    EXPECT_EQ(view(), withInverted(testsupport::expectedStartupView(), outlinePixelsAt(2)));
}

TEST_F(RepaintTest, AfterARenderDirectDrawingIsLostAndTheEraseInvertsWhatIsThere)
{
    clickRender();
    systemRepaint();
    EXPECT_EQ(view(), Black);

    clickTurnLeft(); // straight to the screen, over black
    EXPECT_EQ(view(), withInverted(Black, outlinePixelsAt(2)));
    systemRepaint();
    EXPECT_EQ(view(), Black) << "the outline went with the repaint";

    // The next click still believes the outline is there: its erase inverts
    // what the repaint left, as the outline mechanism does by design.
    clickTurnLeft();
    EXPECT_EQ(view(), withInverted(withInverted(Black, outlinePixelsAt(2)), outlinePixelsAt(4)));
    EXPECT_EQ(state().angle, 4);
    EXPECT_TRUE(state().outlineOnView);
}

TEST_F(RepaintTest, TheButtonsCoverTheRenderedPixelsBeneathThemAndEraseNone)
{
    // At 54 degrees the render reaches beneath "Ren".
    stepTo(54);
    clickRender();
    deliverTheButtonsOwnRepaints();
    const Raster expected = renderedView(54);
    EXPECT_EQ(view(), expected) << testsupport::describeDifferences(view(), expected);

    // What Qt paints for the view with its buttons hidden is that image too.
    for (const platform::CommandButton *button : {&controls().turnLeftButton, &controls().renderButton, &controls().turnRightButton})
        button->widget()->hide();
    const Raster painted = raster::rasterFromImage(controls().view.widget()->grab().toImage());
    EXPECT_EQ(painted, expected) << testsupport::describeDifferences(painted, expected);
}

TEST_F(RepaintTest, AnOutlineDrawnAndErasedBeneathTheButtonsLeavesTheRender)
{
    stepTo(54);
    clickRender();
    clickTurnLeft(); // at 56, over the render, reaching beneath the buttons
    deliverTheButtonsOwnRepaints();
    clickTurnRight(); // erases 56, draws 54
    clickTurnLeft(); // erases 54, draws 56
    deliverTheButtonsOwnRepaints();
    EXPECT_EQ(view(), withInverted(renderedView(54), outlinePixelsAt(56)));
}

TEST_F(RepaintTest, PresentingALongRenderAsItGoesLosesNothing)
{
    // A render presented whenever it can be, as a render that outlasts a
    // frame is presented while it draws; those repaints are the program's
    // own and reset nothing. The same render in a window that is never shown
    // is the reference. The picture is large enough to be drawn in strips,
    // more of them than two per worker, which are presented as they finish.
    raster::Raster picture(2000, 1500);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, raster::rgb(std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)));
    const window::MainWindowDefinition definition = window::mainWindowDefinition(picture, window::SourceBox::FitsPicture);

    window::MainWindow shown(definition);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.form().widget()));
    QCoreApplication::processEvents();
    window::MainWindow hidden(definition);
    hidden.load();

    auto *rotWidget = dynamic_cast<platform::PictureBoxWidget *>(shown.controls().view.widget());
    ASSERT_NE(rotWidget, nullptr);
    rotWidget->setPresentInterval(std::chrono::milliseconds(0));
    PaintRecorder paints(shown.controls().view);
    rotWidget->installEventFilter(&paints);
    for (window::MainWindow *window : {&shown, &hidden}) {
        drawing::ViewState copy = window->state();
        copy.angle = 30;
        window::renderClick(copy, window->controls(), threads::WorkerPool::shared());
    }
    rotWidget->removeEventFilter(&paints);
    QCoreApplication::processEvents();
    const Raster &final = hidden.controls().view.shown().raster();
    EXPECT_EQ(shown.controls().view.shown().raster(), final);

    // Presented while it drew: some paint showed the picture partly drawn,
    // neither the emptied view nor the finished render.
    const Raster empty(final.width(), final.height(), raster::Black);
    EXPECT_TRUE(std::any_of(paints.shownAtPaint.begin(), paints.shownAtPaint.end(),
                            [&](const Raster &shownThen) { return shownThen != empty && shownThen != final; }))
        << paints.shownAtPaint.size() << " paints, none of a partly drawn view";
}

TEST_F(RepaintTest, ARenderShorterThanAFrameIsPresentedOnceAtTheEnd)
{
    // The frame made longer than any render here can take: nothing is
    // presented while the render draws, and the finished view is painted
    // once control returns to the event loop.
    auto *rotWidget = dynamic_cast<platform::PictureBoxWidget *>(controls().view.widget());
    ASSERT_NE(rotWidget, nullptr);
    rotWidget->setPresentInterval(std::chrono::hours(1));
    PaintRecorder paints(controls().view);
    rotWidget->installEventFilter(&paints);
    QCoreApplication::processEvents();
    controls().renderButton.click(); // the handler runs to completion here
    EXPECT_TRUE(paints.shownAtPaint.empty()) << paints.shownAtPaint.size() << " paints while the render drew";
    // The repaint asked for at the end of the render comes in the event
    // loop's next turns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !paints.shownAtPaint.empty(); }, 1000));
    QCoreApplication::processEvents();
    rotWidget->removeEventFilter(&paints);
    const Raster expected = renderedView(0);
    ASSERT_FALSE(paints.shownAtPaint.empty()) << "the finished render was never painted";
    EXPECT_EQ(paints.shownAtPaint.back(), expected);
    EXPECT_EQ(std::count(paints.shownAtPaint.begin(), paints.shownAtPaint.end(), expected),
              std::ptrdiff_t(paints.shownAtPaint.size()))
        << "every paint after the click shows the finished render";
}

TEST_F(RepaintTest, WindowSurvivesBeingResizedTinyAndHuge)
{
    clickSequence("LLN");
    QWidget *form = window.form().widget();
    for (const QSize size : {QSize(1, 1), QSize(0, 0), QSize(6000, 4000), QSize(446, 276)}) {
        form->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(controls().view.widget()->size(), QSize(173, 173)) << "the view keeps its size";
    }
    clickTurnLeft();
    EXPECT_EQ(state().angle, 6);
}

} // namespace
