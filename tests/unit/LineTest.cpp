/*
 * Draws lines on small black boxes and checks exactly which pixels of the shown raster change. The
 * table paints one line per case in pen colour and compares the pixels found with a set of
 * coordinates. The later tests use Invert, where a second pass over a pixel undoes the first, and
 * compare a small box that cuts lines off with a large one that holds more of them. Each box gets
 * its draw mode before its first line.
 */
#include "platform/PictureBoxImages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>

#include <ostream>

namespace {

using raster::Colour;
using raster::DrawMode;
using platform::PictureBoxImages;
using raster::Raster;
using Pixel = std::pair<int, int>;

constexpr Colour Pen = 0x00123456;

// Scans the whole raster, so stray pixels are found as well as expected ones. A set keeps neither
// the order of painting nor how often a pixel was painted.
std::set<Pixel> pixelsOfColour(const Raster &raster, Colour colour)
{
    std::set<Pixel> found;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            if (raster.pixel(x, y) == colour)
                found.emplace(x, y);
    return found;
}

// Each call has a fresh box, so no case sees another's pixels. Columns and rows run from 0 to 19.
std::set<Pixel> drawnPixels(float x1, float y1, float x2, float y2)
{
    PictureBoxImages box(20, 20, raster::Black);
    box.setDrawMode(DrawMode::CopyPen);
    box.Line(x1, y1, x2, y2, Pen);
    return pixelsOfColour(box.shown().raster(), Pen);
}

struct LineCase
{
    const char *name;
    float x1, y1, x2, y2;
    std::set<Pixel> expected;

    // Named in test output by its name alone (the rest holds padding).
    friend void PrintTo(const LineCase &value, std::ostream *out) { *out << value.name; }
};

class LinePixelsTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(LinePixelsTest, FromTheFirstPointUpToButNotIncludingTheLast)
{
    const LineCase &c = GetParam();
    EXPECT_EQ(drawnPixels(c.x1, c.y1, c.x2, c.y2), c.expected);
}

// From x = 2 to x = 6 the pixels are 2, 3, 4 and 5, while the same line leftwards gives 6, 5, 4
// and 3: the direction decides which end is left out. In OnePixelDrawsNothing, 5.4 and 4.6 both
// round to 5, so the line ends on its first pixel and paints none.
INSTANTIATE_TEST_SUITE_P(
    Table, LinePixelsTest,
    ::testing::Values(
        LineCase{"Rightwards", 2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        LineCase{"Leftwards", 6, 3, 2, 3, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        LineCase{"Downwards", 1, 1, 1, 4, {{1, 1}, {1, 2}, {1, 3}}},
        LineCase{"Upwards", 1, 4, 1, 1, {{1, 4}, {1, 3}, {1, 2}}},
        LineCase{"Diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        // Exactly halfway across (x = 0.5 and 1.5), the pixel further from the start.
        LineCase{"SteepOnePixelPerRow", 0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}}},
        LineCase{"OnePixelDrawsNothing", 5, 5, 5.4f, 4.6f, {}},
        // Endpoints round to the nearest pixel, halves to even: 0.5 -> 0,
        // 4.5 -> 4, 1.5 -> 2, 5.5 -> 6.
        LineCase{"HalvesToEvenLow", 0.5f, 1, 4.5f, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        LineCase{"HalvesToEvenHigh", 1.5f, 1, 5.5f, 1, {{2, 1}, {3, 1}, {4, 1}, {5, 1}}},
        LineCase{"OutsideIsDropped", -2, 19, 3, 19, {{0, 19}, {1, 19}, {2, 19}}},
        LineCase{"WhollyOutside", -10, -10, -3, 40, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LineTest, RectangleEdgesMeetWithEachCornerDrawnOnce)
{
    PictureBoxImages box(30, 30, raster::Black);
    // Invert shows a corner painted twice, which CopyPen would hide.
    box.setDrawMode(DrawMode::Invert);
    // Traced as an outline is: each edge starts where the last one stopped.
    box.Line(3, 20, 25, 20, Pen);
    box.Line(25, 20, 25, 4, Pen);
    box.Line(25, 4, 3, 4, Pen);
    box.Line(3, 4, 3, 20, Pen);

    // The loops insert each corner twice and the set keeps it once: 23 columns and 17 rows make 2
    // * 23 + 2 * 17 - 4 = 76 pixels.
    std::set<Pixel> perimeter;
    for (int x = 3; x <= 25; ++x)
        perimeter.insert({{x, 4}, {x, 20}});
    for (int y = 4; y <= 20; ++y)
        perimeter.insert({{3, y}, {25, y}});
    // Inverted once each: white on black. A pixel inverted twice would be black.
    EXPECT_EQ(pixelsOfColour(box.shown().raster(), raster::White), perimeter);
}

TEST(LineTest, InvertIgnoresThePenAndTwiceRestoresEveryPixel)
{
    PictureBoxImages box(40, 30, raster::Black);
    Raster numbered(40, 30);
    // No two pixels get the same value, so one restored wrongly or from a neighbour shows.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            numbered.setPixel(x, y, Colour(x * 0x060101 + y * 0x000803));
    box.setPicture(numbered);
    box.setDrawMode(DrawMode::Invert);

    box.Line(0, 0, 39, 0, raster::LightGreen);
    EXPECT_EQ(Colour(box.Point(5, 0)), raster::inverted(numbered.pixel(5, 0)));

    // Coordinates reach far outside the 40 x 30 box, so cut-off lines must undo themselves too.
    // Both passes run in the same direction; reversed, the second would leave out the other end.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-60, 100);
    for (int i = 0; i < 200; ++i) {
        const float x1 = coordinate(random), y1 = coordinate(random);
        const float x2 = coordinate(random), y2 = coordinate(random);
        box.Line(x1, y1, x2, y2, Pen);
        box.Line(x1, y1, x2, y2, 0x00FEDCBA);
    }
    box.Line(0, 0, 39, 0, Pen);
    EXPECT_EQ(box.shown().raster(), numbered);
}

TEST(LineTest, ClippedAndUnclippedDrawingAgreeInsideTheClip)
{
    // The same lines on a large raster and on a small one that sees only
    // its part from (16, 16) to (25, 25). The shift is even, so endpoints
    // that lie halfway round the same way in both.
    const float lines[][4] = {{-30, 2, 60, 37}, {18, -40, 21, 70}, {40, 40, 0, 0},
                              {-5, 22, 50, 14}, {16, 16, 23, 30}, {24.5f, -3, 10.5f, 60}};
    // For example, 24.5 rounds to 24 and 24.5 - 16 = 8.5 to 8, still 16 apart; a shift of 15 would
    // give 9.5, which rounds to 10 instead of 9.
    for (const auto &line : lines) {
        PictureBoxImages large(40, 40, raster::Black);
        PictureBoxImages small(10, 10, raster::Black);
        large.setDrawMode(DrawMode::CopyPen);
        small.setDrawMode(DrawMode::CopyPen);
        large.Line(line[0], line[1], line[2], line[3], Pen);
        small.Line(line[0] - 16, line[1] - 16, line[2] - 16, line[3] - 16, Pen);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(small.Point(x, y), large.Point(x + 16, y + 16))
                    << "line " << line[0] << "," << line[1] << " to " << line[2] << "," << line[3] << " at " << x
                    << "," << y;
    }
}

// The start, (5, 5), lies inside the box, yet not even that pixel is painted.
TEST(LineTest, EndpointsBeyondAnyRasterDrawNothing)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float far : {inf, -inf, nan, 1e30f, -3e9f})
        EXPECT_THAT(drawnPixels(5, 5, far, 5), ::testing::IsEmpty()) << far;
}

} // namespace
