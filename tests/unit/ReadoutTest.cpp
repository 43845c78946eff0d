/*
 * Checks the exact spacing of the angle text, which differs between the startup readout and later
 * ones.
 */
#include "drawing/Readout.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ReadoutTest, StartupReadoutOfZeroIsFourteenCharacters)
{
    EXPECT_EQ(drawing::startupReadout(0), "   0   Degrees");
    EXPECT_EQ(drawing::startupReadout(0).size(), 14u);
}

TEST(ReadoutTest, LaterReadoutIsTheSignedAngleThenOneSpaceAndDegrees)
{
    // Two spaces come first, then a space or a minus sign, then the digits. INT64_MIN is included
    // because its magnitude does not fit in int64_t.
    const struct
    {
        std::int64_t angle;
        const char *expected;
    } table[] = {{2, "   2 Degrees"},
                 {360, "   360 Degrees"},
                 {-2, "  -2 Degrees"},
                 {0, "   0 Degrees"},
                 {-1000000, "  -1000000 Degrees"},
                 {INT64_MIN, "  -9223372036854775808 Degrees"}};
    for (const auto &row : table)
        EXPECT_EQ(drawing::laterReadout(row.angle), row.expected) << row.angle;
}

} // namespace
