#include "platform/MagnifiedImage.h"
#include "platform/ZoomedImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ZoomAxis;

// Every pixel lies in exactly the block of the shown pixel it maps to, and
// the blocks run from the first pixel to the last without a gap.
TEST(ZoomAxisTest, BlocksCoverEveryPixelOnceInOrder)
{
    const struct
    {
        int length;
        int shownLength;
    } axes[] = {{1, 1}, {7, 7}, {1146, 287}, {1146, 367}, {1000, 3}, {16384, 1}, {23170, 777}};
    for (const auto &[length, shownLength] : axes) {
        SCOPED_TRACE(std::to_string(length) + " shown as " + std::to_string(shownLength));
        const ZoomAxis axis{length, shownLength};
        EXPECT_EQ(axis.blockStart(0), 0);
        EXPECT_EQ(axis.blockStart(shownLength), length);
        for (int x = 0; x < length; ++x) {
            const int shown = axis.shownAt(x);
            ASSERT_GE(shown, 0);
            ASSERT_LT(shown, shownLength);
            ASSERT_LE(axis.blockStart(shown), x);
            ASSERT_LT(x, axis.blockStart(shown + 1));
        }
    }
}

// A shown pixel is its block's mean, channel by channel; a block with an
// inverted pixel shows the inverse of the mean with that pixel restored.
TEST(ZoomedImageTest, BlocksShowTheirMeanAndInvertedLinesShowInFull)
{
    raster::Raster raster(4, 2, 0x00102030);
    raster.setPixel(1, 0, 0x00305070); // block (0, 0): mean of 3 x 0x102030 and this
    raster.setPixel(2, 1, raster::inverted(0x00102030));
    platform::InvertedPixels inverted;
    inverted.toggle(2, 1);
    const QImage shown = platform::zoomedImage(raster, inverted, QSize(2, 1), QRect(0, 0, 2, 1));
    // Colours are 0x00BBGGRR.
    EXPECT_EQ(shown.pixel(0, 0), qRgb((3 * 0x30 + 0x70) / 4, (3 * 0x20 + 0x50) / 4, (3 * 0x10 + 0x30) / 4));
    EXPECT_EQ(shown.pixel(1, 0), qRgb(0xFF - 0x30, 0xFF - 0x20, 0xFF - 0x10));
}

// A mean that falls between two values is rounded to the nearest, halves
// up, never cut down: pairs of pixels one apart show the upper value, and
// blocks of three a third or two thirds above show the nearer one.
TEST(ZoomedImageTest, MeansAreRoundedToTheNearestValue)
{
    const struct
    {
        const char *name;
        std::vector<raster::Colour> block; // one row, shown as one pixel
        QRgb shown;
    } rows[] = {
        {"halves", {raster::rgb(1, 0, 254), raster::rgb(2, 3, 255)}, qRgb(2, 2, 255)},
        {"a third above", {raster::rgb(10, 0, 0), raster::rgb(10, 0, 0), raster::rgb(11, 1, 0)}, qRgb(10, 0, 0)},
        {"two thirds above", {raster::rgb(10, 0, 0), raster::rgb(11, 1, 0), raster::rgb(11, 1, 0)}, qRgb(11, 1, 0)},
    };
    for (const auto &row : rows) {
        raster::Raster raster(int(row.block.size()), 1);
        for (std::size_t x = 0; x < row.block.size(); ++x)
            raster.setPixel(int(x), 0, row.block[x]);
        const QImage shown = platform::zoomedImage(raster, {}, QSize(1, 1), QRect(0, 0, 1, 1));
        EXPECT_EQ(shown.pixel(0, 0), row.shown) << row.name;
    }
}

} // namespace

namespace {

// Magnified, any part of the shown picture, its edges inside blocks too, is
// that part of what Qt's own nearest-pixel scaling makes of the raster.
TEST(MagnifiedImageTest, APartIsThatPartOfANearestPixelScaling)
{
    raster::Raster raster(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            raster.setPixel(x, y, raster::Colour(0x00010203 * (x + 7 * y + 1)));
    QImage image(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const raster::Colour c = raster.pixel(x, y);
            image.setPixel(x, y, qRgb(raster::redOf(c), raster::greenOf(c), raster::blueOf(c)));
        }
    for (const int magnification : {2, 3, 32}) {
        const QImage scaled =
            image.scaled(7 * magnification, 5 * magnification, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        for (const QRect part : {QRect(0, 0, 7 * magnification, 5 * magnification), QRect(1, 3, 5, 4),
                                 QRect(magnification - 1, 2 * magnification + 1, magnification + 2, 2)}) {
            SCOPED_TRACE(std::to_string(magnification) + " part at " + std::to_string(part.x()) + "," +
                         std::to_string(part.y()));
            EXPECT_TRUE(platform::magnifiedImage(raster, magnification, part) == scaled.copy(part));
        }
    }
}

} // namespace
