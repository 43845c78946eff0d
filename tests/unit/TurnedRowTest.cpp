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

// Drawing only the writes that land on a strip of view rows (and inside the
// view's width), eight columns at a time where all of a step's writes land
// there and one at a time elsewhere, sets exactly what SetPixel-style writes
// of the same row, dropped outside the strip, set: rows that cross the
// view's left and right edges and the strip's top and bottom, strips of one
// row, at every even angle, with and without values that are not colours.
TEST(TurnedRowTest, DrawingWithinAStripDrawsWhatClippedWritesDraw)
{
    constexpr int Width = 40;
    constexpr int Height = 30;
    const drawing::ViewRows strips[] = {{0, Height}, {0, 1}, {10, 11}, {Height - 1, Height}, {5, 17}};
    const struct
    {
        double firstColumn;
        std::int64_t columns;
        double x0;
        double y0;
    } rows[] = {{30.5, 62, 20.0, 15.0}, {30.0, 61, 2.5, 14.5}, {30.5, 62, 38.0, 3.0}, {4.0, 9, 20.5, 29.5}};
    for (std::int64_t angle = -720; angle <= 720; angle += 2)
        for (const auto &row : rows) {
            const drawing::RowTurn turn{row.firstColumn, std::sin(double(angle + 270) * DegreesToRadians),
                                        std::cos(double(angle + 270) * DegreesToRadians), row.x0, row.y0};
            for (const bool notColours : {false, true}) {
                const std::vector<raster::Colour> source = sourceOf(row.columns, notColours);
                for (const drawing::ViewRows strip : strips) {
                    raster::Raster expected(Width, Height, raster::White);
                    raster::RasterPixels expectedPixels{expected.data(), Width, Height};
                    std::int64_t expectedSet = 0;
                    // The columns whose writes all land on the strip: a run,
                    // since the positions move one way along the row.
                    drawing::Columns inside{row.columns, row.columns};
                    for (std::int64_t k = 0; k < row.columns; ++k) {
                        const drawing::TurnedPixel at = drawing::turnedPixel(turn, k);
                        const auto onStrip = [&](std::int64_t y) { return y >= strip.top && y < strip.bottom; };
                        if (onStrip(at.y))
                            expectedSet += expectedPixels.set(at.x, at.y, source[std::size_t(k)]);
                        if (onStrip(at.below))
                            expectedSet += expectedPixels.set(at.x, at.below, source[std::size_t(k)]);
                        if (onStrip(at.y) && onStrip(at.below) && at.x >= 0 && at.x < Width) {
                            inside.from = std::min(inside.from, k);
                            inside.to = k + 1;
                        }
                    }
                    if (inside.from >= inside.to)
                        inside = {0, 0};
                    // The whole run, none of it, and a part of it.
                    const std::int64_t partFrom = std::min(inside.from + 3, inside.to);
                    for (const drawing::Columns drawnInside :
                         {inside, drawing::Columns{0, 0},
                          drawing::Columns{partFrom, std::max(partFrom, inside.to - 5)}}) {
                        raster::Raster drawn(Width, Height, raster::White);
                        const std::int64_t set =
                            drawing::drawTurnedRowWithin(turn, {0, row.columns}, drawnInside, source.data(),
                                                         {drawn.data(), Width, Height}, strip);
                        ASSERT_EQ(set, expectedSet) << "angle " << angle << " strip " << strip.top;
                        ASSERT_EQ(drawn, expected) << "angle " << angle << " strip " << strip.top << " to "
                                                   << strip.bottom << ", inside " << drawnInside.from << " to "
                                                   << drawnInside.to;
                    }
                }
            }
        }
}

} // namespace
