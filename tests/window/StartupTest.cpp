/*
 * Checks the main window as it stands right after opening, before any click: the built-in picture,
 * the layout of the controls, the pixels in both boxes and the starting angle state. The expected
 * geometry hangs together, since the picture's size fits the source box's inside, the box's outer
 * size gives the view's side, and that side places the buttons. A change to one number therefore
 * tends to fail several tests here. The table-driven tests at the end build their own windows from
 * other box sizes to check the rule for the side apart from the built-in picture.
 */
#include "support/WindowTitles.h"
#include "support/ExpectedView.h"
#include "support/MainWindowFixture.h"

#include "window/MainWindowDefinition.h"

#include <QImage>
#include <QWidget>

#include <cmath>

#include <ostream>

namespace {

using testsupport::MainWindowFixture;

TEST(BuiltInPictureTest, ResourceHoldsThe133By100PalettePhotograph)
{
    const QImage image = testsupport::builtInImage();
    // Stops here on a null image, so a missing resource is reported as such and not as a wrong
    // size or format.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(133, 100));
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.colorCount(), 256);
}

using StartupTest = MainWindowFixture;

TEST_F(StartupTest, WindowHasItsCaptionAndClientArea)
{
    const QWidget *form = window.form().widget();
    EXPECT_EQ(form->windowTitle(), testsupport::programTitle());
    // QWidget's size leaves out the window frame, so this is the client area whatever the
    // platform's decorations.
    EXPECT_EQ(form->size(), QSize(446, 276));
}

TEST_F(StartupTest, SourceBoxIs137By105OutsideAnd133By101Inside)
{
    const platform::PictureBox &sourceBox = controls().sourceBox;
    EXPECT_EQ(sourceBox.Width(), 137);
    EXPECT_EQ(sourceBox.Height(), 105);
    EXPECT_EQ(sourceBox.ScaleWidth(), 133);
    EXPECT_EQ(sourceBox.ScaleHeight(), 101);
    EXPECT_EQ(sourceBox.widget()->geometry(), QRect(288, 16, 137, 105));
    // Half of the inside, not of the outer size: 133 / 2 = 66.5 and 101 / 2 = 50.5, with the
    // fraction kept.
    EXPECT_EQ(state().halfWidth, 66.5f);
    EXPECT_EQ(state().halfHeight, 50.5f);
}

// The picture has 100 rows and the box 101 inside, so row 100 is left uncovered and must hold the
// background colour.
TEST_F(StartupTest, SourceShowsThePictureWithTheBackgroundInItsBottomRow)
{
    const QImage source = testsupport::builtInImage();
    const platform::PictureBox &sourceBox = controls().sourceBox;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 133; ++x)
            ASSERT_EQ(sourceBox.Point(x, y), std::int32_t(testsupport::colourAt(source, x, y))) << x << "," << y;
    for (int x = 0; x < 133; ++x)
        ASSERT_EQ(sourceBox.Point(x, 100), std::int32_t(platform::DefaultBackColor)) << x;
}

// The side comes from the outer 137 by 105: the root of 29794 is about 172.6, rounded to 173. The
// inside, 133 by 101, would give only 167.
TEST_F(StartupTest, ViewIsASquareAsLargeAsTheSourceBoxDiagonal)
{
    const platform::PictureBox &view = controls().view;
    EXPECT_EQ(view.Width(), 173);
    EXPECT_EQ(view.Height(), 173);
    EXPECT_EQ(view.ScaleWidth(), 173);
    EXPECT_EQ(view.ScaleHeight(), 173);
    EXPECT_EQ(view.widget()->geometry(), QRect(0, 0, 173, 173));
}

TEST_F(StartupTest, PictureIsCopiedUprightInto19And35OfTheViewPixelForPixel)
{
    EXPECT_TRUE(controls().view.AutoRedraw());
    EXPECT_EQ(view(), testsupport::expectedStartupView())
        << testsupport::describeDifferences(view(), testsupport::expectedStartupView());
}

TEST_F(StartupTest, ButtonsLieOnTheViewsTopEdge)
{
    struct Place
    {
        const platform::CommandButton &button;
        const char *caption;
        QRect geometry;
    };
    // Ren is centred, (173 - 33) / 2 = 70, and R ends at the right edge, 173 - 17 = 156. These
    // positions are relative to the parent, hence the parent check below.
    for (const Place &place : {Place{controls().turnLeftButton, "L", QRect(0, 0, 17, 17)},
                               Place{controls().renderButton, "Ren", QRect(70, 0, 33, 17)},
                               Place{controls().turnRightButton, "R", QRect(156, 0, 17, 17)}}) {
        EXPECT_EQ(place.button.Caption(), place.caption);
        EXPECT_TRUE(place.button.Visible()) << place.caption;
        EXPECT_TRUE(place.button.widget()->isVisible()) << place.caption;
        EXPECT_EQ(place.button.widget()->parentWidget(), controls().view.widget()) << place.caption;
        EXPECT_EQ(place.button.widget()->geometry(), place.geometry) << place.caption;
    }
}

TEST_F(StartupTest, ReadoutShowsAngleZeroBelowTheView)
{
    // Three blanks precede "Degrees" at start-up, while the readout written by a turn has one.
    EXPECT_EQ(readout(), "   0   Degrees");
    EXPECT_EQ(controls().angleReadout.widget()->geometry(), QRect(32, 184, 97, 19));
    EXPECT_EQ(state().angle, 0);
    EXPECT_FALSE(state().outlineOnView);
}

// The view's side follows the source box's outer size, whatever it is.
struct StoreSize
{
    const char *name;
    int width;
    int height;
    int side;

    // Named in test output by its name alone (the rest holds padding).
    friend void PrintTo(const StoreSize &value, std::ostream *out) { *out << value.name; }
};

class StoreSizeTest : public ::testing::TestWithParam<StoreSize>
{
};

TEST_P(StoreSizeTest, ViewSideIsTheRoundedDiagonal)
{
    const StoreSize &size = GetParam();
    raster::Raster picture(size.width, size.height, 0x00336699);
    window::MainWindowDefinition definition = window::mainWindowDefinition(picture);
    // Replaces the box size taken from the picture before the window is built, so the table's
    // numbers are the outer size itself.
    definition.sourceBox.width = size.width;
    definition.sourceBox.height = size.height;
    window::MainWindow window(definition);
    window.show();
    // At actual size: the larger box's window is just too wide for the
    // offscreen screen once framed.
    window.setZoom(1.0);

    const platform::PictureBox &view = window.controls().view;
    EXPECT_EQ(view.ScaleWidth(), size.side);
    EXPECT_EQ(view.ScaleHeight(), size.side);
    // R stays 17 pixels in from the right edge even when the view is narrower than the button: for
    // Tiny, x is 8 - 17 = -9.
    EXPECT_EQ(window.controls().turnRightButton.widget()->x(), size.side - 17);
}

INSTANTIATE_TEST_SUITE_P(Table, StoreSizeTest,
                         ::testing::Values(StoreSize{"Smaller", 40, 30, 50},   // 40 x 30 outside
                                           StoreSize{"Larger", 300, 200, 361}, // 300 x 200: 360.555
                                           StoreSize{"Tiny", 6, 6, 8}),        // 6 x 6: 8.485
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
