#include "drawing/TurnedRow.h"

#include "raster/Raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;

drawing::RowTurn rowAt(double firstColumn, std::int64_t angle, double r, double centre)
{
    return {firstColumn,
            std::sin(double(angle + 270) * DegreesToRadians),
            std::cos(double(angle + 270) * DegreesToRadians),
            r * std::sin(double(angle + 180) * DegreesToRadians) + centre,
            r * std::cos(double(angle + 180) * DegreesToRadians) + centre};
}

// Colours that differ from column to column; with `notColours`, a value
// that is not a colour now and then, which must be skipped.
std::vector<raster::Colour> sourceOf(std::int64_t columns, bool notColours)
{
    std::vector<raster::Colour> source(static_cast<std::size_t>(columns));
    for (std::size_t k = 0; k < source.size(); ++k)
        source[k] = notColours && k % 7 == 5 ? 0xFF000000u | raster::Colour(k)
                                             : raster::Colour(k * 2654435761u) & raster::ColourMask;
    return source;
}

// Four columns at a time must set exactly the pixels one at a time sets, in
// the same order where two land on one pixel: at every even angle, for rows
// of every length modulo four, halfway positions of a 172 view included,
// and for rows with values that are not colours, which one at a time draws.
TEST(TurnedRowTest, FourAtATimeDrawsWhatOneAtATimeDraws)
{
    const struct
    {
        double firstColumn;
        std::int64_t columns;
        double centre;
        int view;
    } rows[] = {{64.5, 130, 84.5, 172}, {64.5, 130, 84.0, 172}, {1.0, 1, 3, 8},
                {2.5, 6, 5, 12},        {3.0, 7, 6, 14},          {127.0, 255, 150, 300}};
    for (std::int64_t angle = -720; angle <= 720; angle += 2)
        for (const auto &row : rows)
            for (const double r : {48.5, 0.0, -47.5}) {
                const drawing::RowTurn turn =
                    rowAt(row.firstColumn, angle, std::clamp(r, 3 - row.centre, row.centre - 3), row.centre);
                const std::vector<raster::Colour> source = sourceOf(row.columns, r == 0.0);
                // The whole row, and a part that starts off a multiple of four.
                for (const drawing::Columns columns :
                     {drawing::Columns{0, row.columns}, drawing::Columns{row.columns / 3, row.columns - 1}}) {
                    const QRect area = drawing::turnedRowArea(turn, columns);
                    ASSERT_TRUE(columns.from >= columns.to || QRect(0, 0, row.view, row.view).contains(area))
                        << "angle " << angle;
                    raster::Raster fast(row.view, row.view, raster::White);
                    raster::Raster reference(row.view, row.view, raster::White);
                    const std::int64_t setFast = drawing::drawTurnedRow(turn, columns, source.data(),
                                                                        {fast.data(), row.view, row.view}, area);
                    const std::int64_t setReference = drawing::drawTurnedRowOneByOne(
                        turn, columns, source.data(), {reference.data(), row.view, row.view});
                    ASSERT_EQ(setFast, setReference) << "angle " << angle << " r " << r;
                    ASSERT_EQ(fast, reference) << "angle " << angle << " r " << r;
                }
            }
}

TEST(TurnedRowTest, HalvesGoToTheEvenNeighbour)
{
    // x = -i + 84 for i = 64.5, 63.5, ...: 19.5 -> 20, 20.5 -> 20, 21.5 -> 22,
    // 22.5 -> 22; y = 35.5 -> 36 and below = 36.5 -> 36.
    const drawing::RowTurn turn{64.5, -1.0, 0.0, 84.0, 35.5};
    const std::int64_t expectedX[] = {20, 20, 22, 22};
    for (std::int64_t k = 0; k < 4; ++k) {
        const drawing::TurnedPixel at = drawing::turnedPixel(turn, k);
        EXPECT_EQ(at.x, expectedX[k]) << k;
        EXPECT_EQ(at.y, 36) << k;
        EXPECT_EQ(at.below, 36) << k;
    }
    EXPECT_EQ(drawing::turnedRowArea(turn, {0, 4}), QRect(QPoint(20, 36), QPoint(22, 36)));
    EXPECT_EQ(drawing::turnedRowArea(turn, {1, 3}), QRect(QPoint(20, 36), QPoint(22, 36)));
    EXPECT_EQ(drawing::turnedRowArea(turn, {2, 3}), QRect(QPoint(22, 36), QPoint(22, 36)));
}

TEST(TurnedRowTest, AreaOfAFarRowStaysOutsideAnyView)
{
    const drawing::RowTurn far{0, 1.0, 1.0, 1e12, -1e12};
    EXPECT_EQ(drawing::turnedRowArea(far, {0, 3}), QRect(QPoint(1 << 30, -1), QPoint(1 << 30, -1)));
    EXPECT_TRUE(drawing::turnedRowArea({0, 1.0, 0.0, 5, 5}, {2, 2}).isEmpty());
}

} // namespace
