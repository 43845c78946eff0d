/*
 * Draws single pixels on a 4 by 3 black context and compares the whole raster after each, so a
 * write that lands on a neighbouring pixel fails too.
 */
#include "platform/Gdi.h"

#include <gtest/gtest.h>

namespace {

using raster::Colour;
using platform::DeviceContext;
using raster::Raster;

TEST(SetPixelTest, WritesInsideAndDropsEverythingElse)
{
    DeviceContext context(Raster(4, 3, raster::Black));
    // A copy, so that later writes to the context cannot alter what they are compared with.
    const Raster before = context.raster();

    struct Drop
    {
        const char *name;
        std::int64_t x;
        std::int64_t y;
        Colour colour;
    };
    for (const Drop &drop : {Drop{"left of", -1, 0, 0x123456}, Drop{"right of", 4, 0, 0x123456},
                             Drop{"above", 0, -1, 0x123456}, Drop{"below", 0, 3, 0x123456},
                             Drop{"far outside", INT64_MIN, INT64_MAX, 0x123456},
                             Drop{"wraps to 0 in 32 bits", std::int64_t(1) << 32, 0, 0x123456},
                             Drop{"not a colour", 1, 1, 0xFFFFFFFF}}) {
        platform::SetPixel(&context, drop.x, drop.y, drop.colour);
        EXPECT_EQ(context.raster(), before) << drop.name;
    }
    EXPECT_TRUE(context.changed().isEmpty());

    // The last column and row that are still inside, next to the dropped x of 4 and y of 3.
    platform::SetPixel(&context, 3, 2, 0x00ABCDEF);
    EXPECT_EQ(context.raster().pixel(3, 2), 0x00ABCDEFu);
    EXPECT_EQ(context.changed(), QRect(3, 2, 1, 1));
}

} // namespace
