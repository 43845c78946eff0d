#include "window/ZoomSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// From any zoom, and from a fit between steps above all, a step changes the
// zoom by about √2: never by a hair (less than 2^(1/4)), and below actual
// size never by more than √2 · 2^(1/4); the whole magnifications above it
// lie further apart, up to a factor of about 2.
TEST(ZoomStepsTest, EveryStepIsAboutTheSquareRootOfTwo)
{
    const double zooms[] = {0.0212, 0.1, 0.37, 0.5, 0.6, 0.7, 0.72, 0.84, 0.98, 1.0, 3, 5, 7, 10, 12, 20};
    for (const double zoom : zooms) {
        SCOPED_TRACE(std::to_string(zoom));
        const double in = window::zoomedIn(zoom);
        const double out = window::zoomedOut(zoom);
        EXPECT_GE(in / zoom, 1.189);
        EXPECT_LE(in / zoom, in <= 1.0 ? 1.682 : 2.05);
        EXPECT_GE(zoom / out, 1.189);
        EXPECT_LE(zoom / out, zoom <= 1.0 ? 1.682 : 2.05);
        // Above actual size only whole magnifications.
        if (in > 1.0) {
            EXPECT_EQ(in, std::round(in));
        }
    }
}

TEST(ZoomStepsTest, TheStepsEndAt3200PercentAndAtOneSixtyFourth)
{
    EXPECT_EQ(window::zoomedIn(32), 32);
    EXPECT_EQ(window::zoomedIn(31), 32);
    EXPECT_EQ(window::zoomedOut(1.0 / 64), 1.0 / 64);
    // A fit below the smallest step stays where it is.
    EXPECT_EQ(window::zoomedOut(0.005), 0.005);
    EXPECT_EQ(window::zoomedIn(0.005), 1.0 / 64);
    // Down from actual size in twelve steps of √2.
    double zoom = 1.0;
    for (int step = 0; step < 12; ++step)
        zoom = window::zoomedOut(zoom);
    EXPECT_DOUBLE_EQ(zoom, 1.0 / 64);
}

} // namespace
