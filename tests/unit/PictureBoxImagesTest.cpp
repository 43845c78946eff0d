/*
 * Tests a picture box that draws into one of two images, a persistent one while AutoRedraw is on
 * and a screen one while it is off, both starting from a background made of BackColor and a
 * picture. Switching AutoRedraw off turns what was drawn persistently into the background, and Cls
 * and system repaints then restore pixels from it. The order of calls therefore matters in most
 * tests: the same line survives or vanishes depending on the AutoRedraw state when it was drawn.
 */
#include "platform/PictureBoxImages.h"
#include "platform/Gdi.h"

#include <gtest/gtest.h>

namespace {

using raster::Colour;
using raster::DrawMode;
using platform::PictureBoxImages;
using raster::Raster;

constexpr Colour Grey = 0x00808080;
constexpr Colour PenColour = 0x00123456;

Raster solid(int width, int height, Colour colour)
{
    return Raster(width, height, colour);
}

// A box 6 x 5 with BackColor grey and a 4 x 3 red picture.
class PictureBoxImagesTest : public ::testing::Test
{
protected:
    // Each test gets a new fixture object, so no drawing carries over from one test to the next.
    void SetUp() override { box.setPicture(solid(4, 3, Red)); }

    static constexpr Colour Red = 0x000000FF;
    PictureBoxImages box{6, 5, Grey};
};

TEST_F(PictureBoxImagesTest, BackgroundIsBackColorWithThePictureFromTheTopLeft)
{
    // The picture covers x 0 to 3 and y 0 to 2, so (3, 2) is its last pixel, and the next two
    // points lie just right of it and just below it.
    EXPECT_EQ(box.Point(3, 2), std::int32_t(Red));
    EXPECT_EQ(box.Point(4, 2), std::int32_t(Grey));
    EXPECT_EQ(box.Point(3, 3), std::int32_t(Grey));
    EXPECT_EQ(box.shown().raster(), box.background());
}

TEST_F(PictureBoxImagesTest, PointOutsideTheClientAreaIsMinusOne)
{
    // In a 6 x 5 box the first x outside is 6 and the first y outside is 5. The extreme integers
    // would expose a bounds check that overflows.
    for (const auto &[x, y] : {std::pair{-1, 0}, {6, 0}, {0, -1}, {0, 5}, {INT32_MAX, INT32_MIN}})
        EXPECT_EQ(box.Point(x, y), -1) << x << "," << y;
}

TEST_F(PictureBoxImagesTest, WhatAutoRedrawDrewStaysAsBackgroundAndClsKeepsIt)
{
    box.setAutoRedraw(true);
    box.setDrawMode(DrawMode::CopyPen);
    // The end point is not drawn, so this fills x 0 to 5 of row 4, the whole bottom row, which
    // lies below the picture.
    box.Line(0, 4, 6, 4, PenColour);
    const Raster persistent = box.shown().raster();

    box.setAutoRedraw(false);
    EXPECT_EQ(box.shown().raster(), persistent) << "the screen image starts as a copy";
    box.Line(0, 0, 6, 0, 0x00ABCDEF);
    box.Cls();
    EXPECT_EQ(box.shown().raster(), persistent) << "Cls goes back to the background, the AutoRedraw line included";
    EXPECT_EQ(box.background(), persistent);
}

TEST_F(PictureBoxImagesTest, AssigningPictureReplacesTheWholeBackground)
{
    box.setAutoRedraw(true);
    box.Line(0, 4, 6, 4, PenColour);
    box.setAutoRedraw(false);

    // An empty optional takes the picture away. The line drawn under AutoRedraw had become part of
    // the background, and it goes too.
    box.setPicture(std::nullopt);
    EXPECT_EQ(box.shown().raster(), solid(6, 5, Grey)) << "start-up drawing and picture are both gone";
    box.Line(0, 0, 6, 0, PenColour);
    box.Cls();
    EXPECT_EQ(box.shown().raster(), solid(6, 5, Grey));
}

TEST_F(PictureBoxImagesTest, HdcIsTheCurrentTarget)
{
    box.setAutoRedraw(true);
    const platform::HDC persistent = box.hDC();
    box.setAutoRedraw(false);
    const platform::HDC screen = box.hDC();
    EXPECT_NE(persistent, screen);
    EXPECT_EQ(screen, &box.shown());

    // Writes through the handle, not the box; Point must still see it because both work on the
    // current image.
    platform::SetPixel(screen, 5, 4, PenColour);
    EXPECT_EQ(box.Point(5, 4), std::int32_t(PenColour));
    box.setAutoRedraw(true);
    EXPECT_EQ(box.hDC(), persistent) << "a handle stays valid for the life of the box";
    EXPECT_EQ(box.Point(5, 4), std::int32_t(Grey)) << "the persistent image starts afresh from the background";
}

TEST_F(PictureBoxImagesTest, SystemRepaintLosesDirectDrawingButNotPersistentDrawing)
{
    box.setDrawMode(DrawMode::CopyPen);

    box.setAutoRedraw(true);
    box.Line(0, 4, 6, 4, PenColour);
    box.systemRepaint(QRect(0, 0, 6, 5));
    EXPECT_EQ(box.Point(2, 4), std::int32_t(PenColour)) << "the persistent image repaints itself";

    box.setAutoRedraw(false);
    box.Line(0, 0, 6, 0, PenColour);
    box.systemRepaint(QRect(-3, -3, 6, 4)); // covers (0..2, 0) of the line
    // Row 0 lies inside the picture, so the three repainted pixels come back red rather than grey,
    // while x 3 to 5 keep the line.
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(box.Point(x, 0), std::int32_t(x < 3 ? Red : PenColour)) << x;
    EXPECT_EQ(box.Point(2, 4), std::int32_t(PenColour)) << "the background holds what AutoRedraw drew";
}

TEST_F(PictureBoxImagesTest, ResizingKeepsPixelsAndShowsTheBackgroundInNewParts)
{
    box.setAutoRedraw(true);
    box.setDrawMode(DrawMode::CopyPen);
    box.Line(0, 4, 6, 4, PenColour);

    box.resizeClient(8, 7);
    EXPECT_EQ(box.ScaleWidth(), 8);
    EXPECT_EQ(box.ScaleHeight(), 7);
    EXPECT_EQ(box.Point(5, 4), std::int32_t(PenColour));
    EXPECT_EQ(box.Point(7, 6), std::int32_t(Grey));
    EXPECT_EQ(box.Point(1, 1), std::int32_t(Red));

    // Shrinking keeps the top left corner, and those 2 x 2 pixels all lie inside the red picture.
    box.resizeClient(2, 2);
    EXPECT_EQ(box.shown().raster(), solid(2, 2, Red));
}

TEST_F(PictureBoxImagesTest, BackColorRebuildsTheBackground)
{
    box.setBackColor(raster::Black);
    EXPECT_EQ(box.Point(5, 4), std::int32_t(raster::Black));
    EXPECT_EQ(box.Point(0, 0), std::int32_t(Red));
}

TEST_F(PictureBoxImagesTest, DrawingMarksWhatTheControlShowsAsChanged)
{
    box.setAutoRedraw(false);
    // Reading the changes also clears them. Without this call the next result would still include
    // what SetUp and the AutoRedraw switch had marked.
    box.takeShownChanges();
    box.Line(1, 2, 4, 2, PenColour);
    // From (1, 2) to (4, 2) without the end point is x 1 to 3, hence a rectangle 3 wide and 1
    // high.
    EXPECT_EQ(box.takeShownChanges(), QRect(1, 2, 3, 1));
    box.Cls();
    EXPECT_EQ(box.takeShownChanges(), QRect(0, 0, 6, 5));
}

} // namespace

// A picture that covers the whole client area is the background, and each
// image starts as it: one set of pixels until something draws. Drawing then
// changes the drawn image only, never the picture the box was given.
TEST(PictureBoxImagesSharingTest, ACoveringPictureIsHeldOnceUntilDrawnOn)
{
    Raster picture(4, 3, 0x00102030);
    picture.setPixel(1, 1, 0x00FFFFFF);
    PictureBoxImages box(4, 3, Grey);
    box.setAutoRedraw(true);
    box.setPicture(picture);
    EXPECT_TRUE(box.shown().raster().sharesPixelsWith(picture));

    box.setDrawMode(DrawMode::Invert);
    box.Line(0, 1, 4, 1, PenColour);
    box.setAutoRedraw(false);
    EXPECT_EQ(box.shown().raster(), box.background()) << "the screen image starts as the background";
    // Invert is still in force, so this flips row 0 of the screen image, which is sure to differ
    // from the background.
    box.Line(0, 0, 4, 0, PenColour);
    EXPECT_NE(box.shown().raster(), box.background());
    box.Cls();
    EXPECT_EQ(box.shown().raster(), box.background());
    EXPECT_EQ(box.Point(1, 1), std::int32_t(raster::inverted(0x00FFFFFF)));

    // Built anew rather than copied from the picture beforehand, since a copy could share its
    // pixels and change along with it.
    Raster given(4, 3, 0x00102030);
    given.setPixel(1, 1, 0x00FFFFFF);
    EXPECT_EQ(picture, given);
}
