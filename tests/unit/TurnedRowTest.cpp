#include "drawing/TurnedRow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two columns at a time must give exactly the positions of one at a time:
// at every even angle, for rows of odd and even length, including the
// halfway positions of a 172 view and rows far off any view.
TEST(TurnedRowTest, TwoAtATimeEqualsOneAtATime)
{
    const double degToRad = 4.0 * std::atan(1.0) / 180.0;
    const struct
    {
        double firstColumn;
        std::int64_t columns;
        double centre;
    } rows[] = {{64.5, 130, 84.5}, {64.5, 130, 84.0}, {0.5, 0, 3.5}, {1.0, 1, 0}, {510.0, 1021, 641}, {2.5, 6, -3e9}};
    drawing::TurnedRow twoAtATime;
    drawing::TurnedRow oneByOne;
    for (std::int64_t angle = -720; angle <= 720; angle += 2) {
        const double tx = std::sin(double(angle + 270) * degToRad);
        const double ty = std::cos(double(angle + 270) * degToRad);
        for (const auto &row : rows)
            for (const double r : {48.5, 0.0, -47.5}) {
                const double X0 = r * std::sin(double(angle + 180) * degToRad) + row.centre;
                const double Y0 = r * std::cos(double(angle + 180) * degToRad) + row.centre;
                drawing::turnRow(row.firstColumn, row.columns, tx, ty, X0, Y0, twoAtATime);
                drawing::turnRowOneByOne(row.firstColumn, row.columns, tx, ty, X0, Y0, oneByOne);
                ASSERT_EQ(twoAtATime.x, oneByOne.x) << "angle " << angle << " r " << r;
                ASSERT_EQ(twoAtATime.y, oneByOne.y) << "angle " << angle << " r " << r;
                ASSERT_EQ(twoAtATime.below, oneByOne.below) << "angle " << angle << " r " << r;
            }
    }
}

TEST(TurnedRowTest, HalvesGoToTheEvenNeighbourAndFarPositionsAreMarked)
{
    drawing::TurnedRow row;
    // x = -i + 84 for i = 64.5, 63.5, ...: 19.5 -> 20, 20.5 -> 20, 21.5 -> 22,
    // 22.5 -> 22; y = 35.5 -> 36 and below = 36.5 -> 36.
    drawing::turnRow(64.5, 4, -1.0, 0.0, 84.0, 35.5, row);
    EXPECT_EQ(row.x, (std::vector<std::int32_t>{20, 20, 22, 22}));
    EXPECT_EQ(row.y, (std::vector<std::int32_t>{36, 36, 36, 36}));
    EXPECT_EQ(row.below, (std::vector<std::int32_t>{36, 36, 36, 36}));

    drawing::turnRow(0, 3, 1.0, 1.0, 1e12, -1e12, row);
    EXPECT_EQ(row.x, (std::vector<std::int32_t>(3, INT32_MIN)));
    EXPECT_EQ(row.y, (std::vector<std::int32_t>(3, INT32_MIN)));
}

} // namespace
