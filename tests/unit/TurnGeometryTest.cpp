/*
 * Checks the edge angles and the centre that computeTurnGeometry() derives from an angle and a
 * view size, and the addition of degrees that stops at the int64 limits. The geometry tables go
 * through afterTurnGeometry(), which starts from a fresh state for each row. Comparisons are
 * exact, floating-point ones included.
 */
#include "drawing/AngleArithmetic.h"
#include "drawing/TurnGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();

drawing::ViewState afterTurnGeometry(std::int64_t angle, int viewWidth, int viewHeight)
{
    drawing::ViewState state;
    state.angle = angle;
    drawing::computeTurnGeometry(state, QSize(viewWidth, viewHeight));
    return state;
}

// One degree in radians is pi / 180 worked out as 4 atan(1) / 180, to the
// last bit.
TEST(TurnGeometryTest, DegreesToRadiansIsPiOver180)
{
    const double pi = 4.0 * std::atan(1.0);
    EXPECT_EQ(drawing::DegreesToRadians, pi / 180.0);
    EXPECT_EQ(drawing::DegreesToRadians, 0.017453292519943295);
}

TEST(TurnGeometryTest, EdgeAnglesAreQuarterTurnsFromAngle)
{
    // Angles are not brought back into one turn: 360 gives edges up to 630. Max - 100 has room for
    // one quarter turn, so the last two edges both stop at Max.
    const struct
    {
        std::int64_t angle;
        std::array<std::int64_t, 4> edges;
    } table[] = {{0, {0, 90, 180, 270}}, {-4, {-4, 86, 176, 266}}, {360, {360, 450, 540, 630}},
                 // At the int64 limits the quarter turns stop at the highest angle.
                 {Max - 100, {Max - 100, Max - 10, Max, Max}},
                 {Max, {Max, Max, Max, Max}},
                 {Min, {Min, Min + 90, Min + 180, Min + 270}}};
    for (const auto &row : table)
        EXPECT_EQ(afterTurnGeometry(row.angle, 173, 173).edgeAngles, row.edges) << row.angle;
}

TEST(TurnGeometryTest, AddingDegreesHoldsAtTheInt64Limits)
{
    // Max - 89 plus 90 would pass the limit by one, Max - 90 just reaches it and Max - 91 ends one
    // short. Signed overflow is undefined, so a sum cannot be made first and checked afterwards.
    const struct
    {
        std::int64_t angle;
        std::int64_t degrees;
        std::int64_t sum;
    } table[] = {{Min, -2, Min},     {Min + 1, -2, Min},    {Min + 2, -2, Min},      {Min, 270, Min + 270},
                 {Max, 90, Max},     {Max - 89, 90, Max},   {Max - 90, 90, Max},     {Max - 91, 90, Max - 1},
                 {Max, -2, Max - 2}, {-7, 270, 263},        {0, -2, -2}};
    for (const auto &row : table)
        EXPECT_EQ(drawing::addDegrees(row.angle, row.degrees), row.sum) << row.angle << " + " << row.degrees;
}

TEST(TurnGeometryTest, CentreIsTwoPixelsLeftOfAndAboveTheMiddle)
{
    // Half the side less 2: 173 gives 84.5, keeping its half, and 50 gives 23. The 173 by 50 row
    // would show width and height mixed up.
    const struct
    {
        int width;
        int height;
        float centreX;
        float centreY;
    } table[] = {{173, 173, 84.5f, 84.5f}, {172, 172, 84.0f, 84.0f}, {173, 50, 84.5f, 23.0f}};
    for (const auto &row : table) {
        const drawing::ViewState state = afterTurnGeometry(0, row.width, row.height);
        EXPECT_EQ(state.centreX, row.centreX) << row.width;
        EXPECT_EQ(state.centreY, row.centreY) << row.height;
    }
}

} // namespace
