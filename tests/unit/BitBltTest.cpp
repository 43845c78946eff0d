/*
 * Checks BitBlt against a plain pixel-by-pixel copy that skips whatever lies outside either
 * raster. Sources carry a different colour in each pixel, so a shift by even one pixel makes the
 * rasters unequal. A table covers the clipping cases, and separate tests cover pre-cropped
 * sources, a refused raster operation, overlapping copies within one raster and the area reported
 * as changed.
 */
#include "platform/Gdi.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using platform::DeviceContext;
using raster::Raster;

// A source whose every pixel has its own colour, so a misplaced copy shows.
Raster numbered(int width, int height)
{
    // Pixel (3, 2) gets 0x010203. The colours stay distinct as long as the width is at most 256,
    // and the leading 0x010000 keeps each of them from being 0.
    Raster raster(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            raster.setPixel(x, y, raster::Colour(0x010000 + y * 256 + x));
    return raster;
}

// The blit worked out pixel by pixel: every destination pixel of the
// rectangle whose source pixel exists takes its colour.
Raster referenceBlit(Raster destination, int x, int y, int width, int height, const Raster &source, int sourceX,
                     int sourceY)
{
    // A zero or negative size runs no step, so the destination comes back as it was; the table
    // expects the same of BitBlt.
    for (int dy = 0; dy < height; ++dy)
        for (int dx = 0; dx < width; ++dx)
            if (destination.contains(x + dx, y + dy) && source.contains(sourceX + dx, sourceY + dy))
                destination.setPixel(x + dx, y + dy, source.pixel(sourceX + dx, sourceY + dy));
    return destination;
}

struct BlitCase
{
    const char *name;
    int x, y, width, height, sourceX, sourceY;

    // Named in test output by its name alone (the rest holds padding).
    friend void PrintTo(const BlitCase &value, std::ostream *out) { *out << value.name; }
};

class BitBltTest : public ::testing::TestWithParam<BlitCase>
{
};

TEST_P(BitBltTest, CopiesExactlyThePartInsideBothRasters)
{
    const BlitCase &c = GetParam();
    DeviceContext source(numbered(13, 11));
    DeviceContext destination(Raster(17, 17, 0x00777777));
    // Worked out before the blit, since it needs the destination's old pixels where nothing is
    // copied.
    const Raster expected = referenceBlit(destination.raster(), c.x, c.y, c.width, c.height, source.raster(),
                                          c.sourceX, c.sourceY);

    EXPECT_TRUE(platform::BitBlt(&destination, c.x, c.y, c.width, c.height, &source, c.sourceX, c.sourceY,
                                 platform::SRCCOPY));
    EXPECT_EQ(destination.raster(), expected);
    EXPECT_EQ(source.raster(), numbered(13, 11)) << "the source is never written";
}

// With a 13 x 11 source and a 17 x 17 destination, OffRightAndBottom keeps 5 columns and 3 rows,
// and SourceOriginOutside lands its first pixel at (2, 3). The blit must return true even where
// nothing is left to copy.
INSTANTIATE_TEST_SUITE_P(
    Table, BitBltTest,
    ::testing::Values(BlitCase{"Inside", 2, 3, 5, 4, 1, 1}, BlitCase{"OffLeftAndTop", -3, -2, 8, 6, 0, 0},
                      BlitCase{"OffRightAndBottom", 12, 14, 10, 10, 0, 0},
                      BlitCase{"WiderThanSourceClientArea", 1, 2, 17, 9, 0, 0},
                      BlitCase{"SourceOriginOutside", 0, 0, 6, 6, -2, -3},
                      BlitCase{"SourceRectangleOffItsEdge", 5, 5, 6, 6, 10, 8},
                      BlitCase{"WhollyOutsideDestination", 40, 0, 5, 5, 0, 0},
                      BlitCase{"WhollyOutsideSource", 0, 0, 5, 5, 20, 20}, BlitCase{"ZeroWidth", 1, 1, 0, 5, 0, 0},
                      BlitCase{"NegativeHeight", 1, 1, 5, -5, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BitBltTest, HangingOffAnEdgeEqualsBlitOfThePreCroppedSource)
{
    DeviceContext source(numbered(13, 11));
    DeviceContext whole(Raster(10, 10));
    // From (4, 6) only 6 columns and 4 rows fit into the 10 x 10 raster, hence the cropped size
    // below.
    platform::BitBlt(&whole, 4, 6, 13, 11, &source, 0, 0, platform::SRCCOPY);

    DeviceContext cropped(Raster(6, 4));
    platform::BitBlt(&cropped, 0, 0, 6, 4, &source, 0, 0, platform::SRCCOPY);
    DeviceContext preCropped(Raster(10, 10));
    platform::BitBlt(&preCropped, 4, 6, 6, 4, &cropped, 0, 0, platform::SRCCOPY);

    EXPECT_EQ(whole.raster(), preCropped.raster());
}

TEST(BitBltTest, OnlyThePlainCopyIsProvided)
{
    DeviceContext source(numbered(4, 4));
    DeviceContext destination(Raster(4, 4));
    // A refused operation must return false and leave the destination alone.
    EXPECT_FALSE(platform::BitBlt(&destination, 0, 0, 4, 4, &source, 0, 0, 0x00EE0086 /* SRCPAINT */));
    EXPECT_EQ(destination.raster(), Raster(4, 4));
}

TEST(BitBltTest, WithinOneRasterEqualsCopyFromAFrozenSource)
{
    // Source and destination overlap here. For (2, 3) a copy starting at the top left would read
    // pixels it had already overwritten, and for (-2, -3) one starting at the bottom right would,
    // so both directions are tried.
    for (const QPoint shift : {QPoint(2, 3), QPoint(-2, -3), QPoint(3, -1), QPoint(0, 1)}) {
        DeviceContext context(numbered(13, 11));
        const Raster frozen = context.raster();
        platform::BitBlt(&context, shift.x(), shift.y(), 13, 11, &context, 0, 0, platform::SRCCOPY);
        EXPECT_EQ(context.raster(), referenceBlit(frozen, shift.x(), shift.y(), 13, 11, frozen, 0, 0))
            << "shift " << shift.x() << "," << shift.y();
    }
}

TEST(BitBltTest, MarksJustTheCopiedPartChanged)
{
    DeviceContext source(numbered(13, 11));
    DeviceContext destination(Raster(17, 17));
    platform::BitBlt(&destination, 12, -2, 10, 10, &source, 0, 0, platform::SRCCOPY);
    // Columns 12 to 21 are cut at 17, leaving 5; rows -2 to 7 are cut at 0, leaving 8.
    EXPECT_EQ(destination.changed(), QRect(12, 0, 5, 8));
}

} // namespace
