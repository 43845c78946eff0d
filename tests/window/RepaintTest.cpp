#include "support/ExpectedView.h"
#include "support/Form1Fixture.h"

#include "app/Form1Definition.h"
#include "drawing/Render.h"
#include "platform/PictureBoxWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

namespace {

using platform::Raster;
using testsupport::withInverted;

const Raster Black(173, 173, platform::Black);

class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

// System repaints of the view (as after the window was covered or resized)
// before, between and after outlines and renders.
class RepaintTest : public testsupport::Form1Fixture
{
protected:
    void systemRepaint()
    {
        controls().Rot.widget()->update();
        QCoreApplication::processEvents();
    }
};

TEST_F(RepaintTest, BeforeTheFirstRenderEverythingIsKept)
{
    systemRepaint();
    EXPECT_EQ(view(), testsupport::expectedStartupView());
    clickL();
    systemRepaint();
    EXPECT_EQ(view(), withInverted(testsupport::expectedStartupView(), outlinePixelsAt(2)));
}

TEST_F(RepaintTest, AfterARenderDirectDrawingIsLostAndTheEraseInvertsWhatIsThere)
{
    clickRen();
    systemRepaint();
    EXPECT_EQ(view(), Black);

    clickL(); // straight to the screen, over black
    EXPECT_EQ(view(), withInverted(Black, outlinePixelsAt(2)));
    systemRepaint();
    EXPECT_EQ(view(), Black) << "the outline went with the repaint";

    // The next click still believes the outline is there: its erase inverts
    // what the repaint left, as the outline mechanism does by design.
    clickL();
    EXPECT_EQ(view(), withInverted(withInverted(Black, outlinePixelsAt(2)), outlinePixelsAt(4)));
    EXPECT_EQ(state().Angle, 4);
    EXPECT_EQ(state().OutlineShown, 1);
}

TEST_F(RepaintTest, PresentingALongRenderAsItGoesLosesNothing)
{
    // A render presented after every row, as a render that outlasts a frame
    // is presented while it draws; those repaints are the program's own and
    // reset nothing. The same render in a window that is never shown is the
    // reference.
    platform::Raster picture(300, 200);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, platform::rgb(std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)));
    const platform::FormDefinition definition = app::form1Definition(picture, app::SourceBox::FitsPicture);

    app::Form1 shown(definition);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.form().widget()));
    QCoreApplication::processEvents();
    app::Form1 hidden(definition);
    hidden.load();

    auto *rotWidget = dynamic_cast<platform::PictureBoxWidget *>(shown.controls().Rot.widget());
    ASSERT_NE(rotWidget, nullptr);
    rotWidget->setPresentInterval(std::chrono::milliseconds(0));
    PaintCounter paints;
    rotWidget->installEventFilter(&paints);
    for (app::Form1 *window : {&shown, &hidden}) {
        drawing::ViewState copy = window->state();
        copy.Angle = 30;
        drawing::Render(copy, window->controls());
    }
    EXPECT_GT(paints.count, 0) << "the render was presented while it drew";
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.controls().Rot.shown().raster(), hidden.controls().Rot.shown().raster());
}

TEST_F(RepaintTest, WindowSurvivesBeingResizedTinyAndHuge)
{
    clickSequence("LLN");
    QWidget *form = window.form().widget();
    for (const QSize size : {QSize(1, 1), QSize(0, 0), QSize(6000, 4000), QSize(446, 276)}) {
        form->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(controls().Rot.widget()->size(), QSize(173, 173)) << "the view keeps its size";
    }
    clickL();
    EXPECT_EQ(state().Angle, 6);
}

} // namespace
