#include "support/ExpectedView.h"
#include "support/MainWindowFixture.h"

#include <string>

#include <ostream>

namespace {

using raster::Raster;

std::string repeated(char click, int times)
{
    return std::string(std::size_t(times), click);
}

// A sequence of clicks and where it leaves the window.
struct Steps
{
    const char *name;
    std::string clicks;
    std::int64_t angle;
    bool outlineOnView;
    const char *readout;

    // Named in test output by its name alone (the rest holds padding).
    friend void PrintTo(const Steps &value, std::ostream *out) { *out << value.name; }
};

class SteppingTest : public testsupport::MainWindowFixture, public ::testing::WithParamInterface<Steps>
{
protected:
    // The start-up view with one outline at `angle` drawn over it.
    static Raster startupWithOutlineAt(std::int64_t angle)
    {
        return testsupport::withInverted(testsupport::expectedStartupView(), outlinePixelsAt(angle));
    }
};

TEST_P(SteppingTest, LeavesTheAngleReadoutAndAtMostOneOutline)
{
    const Steps &steps = GetParam();
    clickSequence(steps.clicks);
    EXPECT_EQ(state().angle, steps.angle);
    EXPECT_EQ(state().outlineOnView, steps.outlineOnView);
    EXPECT_EQ(readout(), steps.readout);
    const Raster expected =
        steps.outlineOnView ? startupWithOutlineAt(steps.angle) : testsupport::expectedStartupView();
    EXPECT_EQ(view(), expected) << testsupport::describeDifferences(view(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SteppingTest,
    ::testing::Values(
        Steps{"NoClick", "", 0, 0, "   0   Degrees"},
        // The first click erases nothing.
        Steps{"FirstL", "L", 2, 1, "   2 Degrees"},
        Steps{"FirstR", "R", -2, 1, "  -2 Degrees"},
        Steps{"LThenRReturns", "LLLR", 4, 1, "   4 Degrees"},
        Steps{"RThenLReturns", "RL", 0, 1, "   0 Degrees"},
        Steps{"L180ReachesTheLimit", repeated('L', 180), 360, 1, "   360 Degrees"},
        // At 360 "L" only erases; the erasing call wrote the readout, at 360.
        Steps{"L181OnlyErases", repeated('L', 181), 360, 0, "   360 Degrees"},
        Steps{"FurtherLChangeNothing", repeated('L', 185), 360, 0, "   360 Degrees"},
        Steps{"RAfterTheLimitDrawsAt358", repeated('L', 181) + "R", 358, 1, "   358 Degrees"},
        Steps{"RHasNoLimit", repeated('R', 400), -800, 1, "  -800 Degrees"},
        Steps{"Mixed", "LLRRRLRLLLLR", 4, 1, "   4 Degrees"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SteppingTest, ClickingSetsInvertModeEvenAtTheLimit)
{
    clickSequence(repeated('L', 181));
    controls().view.setDrawMode(raster::DrawMode::CopyPen);
    clickTurnLeft();
    EXPECT_EQ(controls().view.drawMode(), raster::DrawMode::Invert);
    EXPECT_EQ(view(), testsupport::expectedStartupView());
}

} // namespace
