#include "raster/PixelRounding.h"

#include <gtest/gtest.h>

namespace {

TEST(PixelRoundingTest, RoundsToNearestWithHalvesToEven)
{
    const struct
    {
        double value;
        std::int64_t expected;
    } table[] = {{18.5, 18},  {19.5, 20},      {-0.5, 0},  {-1.5, -2},
                 {18.80, 19}, {34.80, 35},     {172.609, 173}, {172.5, 172},
                 // Just below a half, and just beyond one: no rounding twice.
                 {0.49999999999999994, 0}, {-2.5000000000000004, -3}};
    for (const auto &row : table) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(raster::roundToPixel(row.value), row.expected);
    }
}

} // namespace
