#include "support/ExpectedView.h"
#include "support/MainWindowFixture.h"

#include "window/RenderClick.h"

#include <limits>

namespace {

using raster::Raster;

constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
// Below 2^63 by more than a full turn, so that nothing it is turned by
// overflows, and within 512 of 2^63, so that it and every angle a full turn
// on become 2^63 as doubles, as the angles near Max do.
constexpr std::int64_t NearMax = Max - 399;

// The handlers at the ends of the int64 range: the angle arithmetic holds
// there instead of overflowing (the sanitizer build makes an overflow fail).
class AngleLimitsTest : public testsupport::MainWindowFixture
{
protected:
    // The view of a start-up window at `angle` after "Ren", never shown.
    static Raster renderedAt(std::int64_t angle)
    {
        window::MainWindow other(window::builtInPicture());
        other.load();
        other.setAngle(angle);
        drawing::ViewState copy = other.state();
        window::renderClick(copy, other.controls(), threads::WorkerPool::shared());
        return other.controls().view.shown().raster();
    }
};

TEST_F(AngleLimitsTest, RStopsAtTheLowestAngle)
{
    window.setAngle(Min + 2);
    clickTurnRight();
    clickTurnRight();
    EXPECT_EQ(state().angle, Min);
    EXPECT_TRUE(state().outlineOnView);
    EXPECT_EQ(readout(), "  -9223372036854775808 Degrees");
    // The second click erased the first outline and drew the same again.
    const Raster expected = testsupport::withInverted(testsupport::expectedStartupView(), outlinePixelsAt(Min));
    EXPECT_EQ(view(), expected) << testsupport::describeDifferences(view(), expected);
}

TEST_F(AngleLimitsTest, TheHighestAnglesDrawAsTheirNeighboursInDoubles)
{
    // "R" from Max draws the outline at Max - 2, whose quarter turns are held
    // at Max: as doubles the same angles as NearMax's, which nothing holds.
    window.setAngle(Max);
    clickTurnRight();
    EXPECT_EQ(state().angle, Max - 2);
    const Raster outlined = testsupport::withInverted(testsupport::expectedStartupView(), outlinePixelsAt(NearMax));
    EXPECT_EQ(view(), outlined) << testsupport::describeDifferences(view(), outlined);

    clickRender();
    const Raster rendered = renderedAt(NearMax);
    EXPECT_EQ(view(), rendered) << testsupport::describeDifferences(view(), rendered);
}

} // namespace
