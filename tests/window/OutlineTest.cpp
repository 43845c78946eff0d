#include "support/ExpectedView.h"
#include "support/MainWindowFixture.h"

#include "window/Outline.h"

#include <string>

#include <ostream>

namespace {

using raster::Raster;
using testsupport::expectedStartupView;

class OutlineTest : public testsupport::MainWindowFixture
{
protected:
    // Calls the outline routine at `angle` in invert mode, as the stepping
    // handlers do, on a copy of the window's state.
    void outlineAt(std::int64_t angle)
    {
        drawing::ViewState copy = state();
        copy.angle = angle;
        controls().view.setDrawMode(raster::DrawMode::Invert);
        window::drawOutline(copy, controls());
    }
};

// At the quarter turns the outline is an upright rectangle, 133 x 101 at 0
// and 180, 101 x 133 at 90 and 270, whose corners follow from the centre
// (84.5, 84.5) and the half sizes 66.5 and 50.5: every pixel of it is
// inverted exactly once, over the picture as well as over black.
struct QuarterTurn
{
    const char *name;
    std::string clicks;
    std::int64_t angle;
    QRect corners;

    // Named in test output by its name alone (the rest holds padding).
    friend void PrintTo(const QuarterTurn &value, std::ostream *out) { *out << value.name; }
};

class QuarterTurnOutlineTest : public OutlineTest, public ::testing::WithParamInterface<QuarterTurn>
{
};

TEST_P(QuarterTurnOutlineTest, IsTheClosedRectangleEachPixelInvertedOnce)
{
    const QuarterTurn &turn = GetParam();
    clickSequence(turn.clicks);
    ASSERT_EQ(state().angle, turn.angle);
    ASSERT_TRUE(state().outlineOnView);
    const Raster expected = testsupport::withInverted(expectedStartupView(), testsupport::rectangleOutline(turn.corners));
    EXPECT_EQ(view(), expected) << testsupport::describeDifferences(view(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuarterTurnOutlineTest,
    ::testing::Values(QuarterTurn{"At0", "RL", 0, QRect(QPoint(18, 34), QPoint(151, 135))},
                      QuarterTurn{"At90", std::string(45, 'L'), 90, QRect(QPoint(34, 18), QPoint(135, 151))},
                      QuarterTurn{"At180", std::string(90, 'L'), 180, QRect(QPoint(18, 34), QPoint(151, 135))},
                      QuarterTurn{"At270", std::string(135, 'L'), 270, QRect(QPoint(34, 18), QPoint(135, 151))},
                      QuarterTurn{"At360", std::string(180, 'L'), 360, QRect(QPoint(18, 34), QPoint(151, 135))},
                      QuarterTurn{"AtMinus90", std::string(45, 'R'), -90, QRect(QPoint(34, 18), QPoint(135, 151))}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(OutlineTest, TurnedOutlineFollowsTheTurnedRectangle)
{
    // At 30 degrees every inverted pixel lies within a pixel of the exact
    // turned rectangle's edges, and the edges are closed: every point along
    // them has an inverted pixel within a pixel.
    outlineAt(30);
    const std::vector<QPoint> inverted = testsupport::differences(view(), expectedStartupView());
    ASSERT_FALSE(inverted.empty());

    const double a = 30 * 3.14159265358979323846 / 180;
    const QPointF down(std::sin(a), std::cos(a)), along(std::cos(a), -std::sin(a));
    const QPointF centre(84.5, 84.5);
    const auto corner = [&](double u, double v) { return centre + along * u + down * v; };
    const QPointF corners[] = {corner(-66.5, 50.5), corner(66.5, 50.5), corner(66.5, -50.5), corner(-66.5, -50.5)};
    const auto distanceToOutline = [&](QPointF p) {
        double best = 1e9;
        for (int k = 0; k < 4; ++k) {
            const QPointF s = corners[k], e = corners[(k + 1) % 4], d = e - s;
            const double t = std::clamp(QPointF::dotProduct(p - s, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
            const QPointF q = s + d * t - p;
            best = std::min(best, std::hypot(q.x(), q.y()));
        }
        return best;
    };
    for (const QPoint &p : inverted)
        EXPECT_LE(distanceToOutline(QPointF(p)), 1.0) << p.x() << "," << p.y();
    for (int k = 0; k < 4; ++k)
        for (double t = 0; t <= 1; t += 0.01) {
            const QPointF p = corners[k] + (corners[(k + 1) % 4] - corners[k]) * t;
            const bool near = std::any_of(inverted.begin(), inverted.end(), [&](const QPoint &q) {
                return std::abs(q.x() - p.x()) <= 1.0 && std::abs(q.y() - p.y()) <= 1.0;
            });
            EXPECT_TRUE(near) << "gap near " << p.x() << "," << p.y();
        }
}

TEST_F(OutlineTest, SecondCallAtTheSameAngleRestoresEveryPixel)
{
    // A view smaller than the picture's diagonal, so that at most angles
    // some edges leave it; the edges' middles still lie inside.
    controls().view.setWidth(150);
    controls().view.setHeight(110);
    const Raster before = view();
    for (std::int64_t angle = -720; angle <= 720; angle += 2) {
        outlineAt(angle);
        ASSERT_NE(view(), before) << "at " << angle << " something is drawn";
        outlineAt(angle);
        ASSERT_EQ(view(), before) << "at " << angle;
    }
}

TEST_F(OutlineTest, WhollyOutsideTheViewLeavesItUnchanged)
{
    drawing::ViewState copy = state();
    copy.halfWidth = 500;
    copy.halfHeight = 400;
    controls().view.setDrawMode(raster::DrawMode::Invert);
    const Raster before = view();
    window::drawOutline(copy, controls());
    EXPECT_EQ(view(), before);
}

TEST_F(OutlineTest, EachCallWritesTheLaterReadoutAndNeverSetsTheDrawMode)
{
    controls().view.setDrawMode(raster::DrawMode::CopyPen);
    drawing::ViewState copy = state();
    copy.angle = -36;
    window::drawOutline(copy, controls());
    EXPECT_EQ(readout(), "  -36 Degrees");
    EXPECT_EQ(controls().view.drawMode(), raster::DrawMode::CopyPen);

    // In copy mode the lines take the pen colour, light green: at 0 the
    // bottom edge runs along row 135.
    copy.angle = 0;
    window::drawOutline(copy, controls());
    EXPECT_EQ(view().pixel(84, 135), raster::LightGreen);
}

} // namespace
