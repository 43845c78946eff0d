/*
 * Checks that copies of a raster share their pixels until one is written, and that a write then
 * reaches only the raster it was made on. A numbered raster is copied, one of the pair is changed
 * in each way that writes() lists, and both are compared with rasters that were never shared.
 * Further tests cover reading, comparing, assigning and rasters without pixels.
 */
#include "raster/Raster.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using raster::Colour;
using raster::Raster;

constexpr Colour Blue = 0x00FF0000;
constexpr Colour Green = 0x0000FF00;

// A 5 x 4 raster whose every pixel differs, so that a write landing in the
// wrong raster or a copy that lost a row shows.
Raster numbered()
{
    // The row goes above the low four bits and the column into them, so values stay distinct while
    // the width is at most 16: pixel (4, 3) holds 3 · 16 + 4 = 52.
    Raster raster(5, 4);
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            raster.setPixel(x, y, Colour(y * 16 + x));
    return raster;
}

std::vector<Colour> pixelsOf(const Raster &raster)
{
    std::vector<Colour> pixels;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            pixels.push_back(raster.pixel(x, y));
    return pixels;
}

struct Write
{
    std::string name;
    std::function<void(Raster &)> write;
};

// Every way of writing pixels, each changing the pixel at (2, 1) at least.
const std::vector<Write> &writes()
{
    // A new way of writing pixels belongs in this list. It must really change the numbered raster,
    // whose pixel (2, 1) is 18, or the test's last comparison fails. Copying from itself takes
    // columns 0 and 1 of rows 0 and 1 to columns 2 and 3 of rows 1 and 2, so source and target do
    // not overlap.
    static const std::vector<Write> all = {
        {"setPixel", [](Raster &r) { r.setPixel(2, 1, Blue); }},
        {"data", [](Raster &r) { r.data()[1 * 5 + 2] = Blue; }},
        {"row", [](Raster &r) { r.row(1)[2] = Blue; }},
        {"fill", [](Raster &r) { r.fill(Blue); }},
        {"fillRect", [](Raster &r) { r.fillRect(QRect(1, 1, 2, 2), Blue); }},
        {"copyFrom another", [](Raster &r) { r.copyFrom(Raster(3, 3, Green), QRect(0, 0, 3, 3), QPoint(2, 1)); }},
        {"copyFrom itself", [](Raster &r) { r.copyFrom(r, QRect(0, 0, 2, 2), QPoint(2, 1)); }},
    };
    return all;
}

TEST(RasterSharingTest, AWriteToEitherCopyLeavesTheOtherAsItWas)
{
    const std::vector<Colour> original = pixelsOf(numbered());
    for (const Write &write : writes()) {
        // Both directions are tried, since the original must let go of shared pixels before a
        // write just as the copy must.
        for (const bool toCopy : {true, false}) {
            Raster first = numbered();
            Raster second = first;
            ASSERT_TRUE(second.sharesPixelsWith(first));
            Raster &written = toCopy ? second : first;
            const Raster &kept = toCopy ? first : second;

            write.write(written);

            // The written one against the same write on a raster never shared.
            Raster alone = numbered();
            write.write(alone);
            EXPECT_EQ(pixelsOf(written), pixelsOf(alone)) << write.name;
            EXPECT_EQ(pixelsOf(kept), original) << write.name << (toCopy ? " on the copy" : " on the original");
            EXPECT_FALSE(written.sharesPixelsWith(kept)) << write.name;
            EXPECT_NE(written, kept) << write.name;
        }
    }
}

TEST(RasterSharingTest, ReadingAndComparingShareTheirPixels)
{
    // Both are const so that row is called for reading; on a raster that may be changed, the same
    // call is one of the ways of writing listed above.
    const Raster first = numbered();
    const Raster second = first;
    EXPECT_EQ(second.row(1), first.row(1));
    EXPECT_EQ(second.pixel(4, 3), Colour(3 * 16 + 4));
    EXPECT_EQ(second, first);
    EXPECT_EQ(numbered(), first) << "equal pixels in separate memory are equal";
    EXPECT_NE(Raster(5, 4, Blue), Raster(4, 5, Blue)) << "equal pixels in another shape are not";
}

TEST(RasterSharingTest, AssigningOverASharedRasterKeepsTheOthersPixels)
{
    // Three rasters share one set of pixels. The assignment may release only the second's hold on
    // them, and the write to the third must first take along the rest, which its untouched pixel
    // (1, 0) shows.
    Raster first = numbered();
    Raster second = first;
    Raster third = second;
    second = Raster(5, 4, Green);
    third.setPixel(0, 0, Blue);
    EXPECT_EQ(pixelsOf(first), pixelsOf(numbered()));
    EXPECT_EQ(second.pixel(2, 1), Green);
    EXPECT_EQ(third.pixel(0, 0), Blue);
    EXPECT_EQ(third.pixel(1, 0), Colour(1));
}

TEST(RasterSharingTest, EmptyRastersHoldNoPixels)
{
    // A width without a height still makes an empty raster. Filling it and copying into it must do
    // nothing: the copy does not make it grow to the source's size.
    Raster empty(4, 0);
    const Raster copy = empty;
    EXPECT_EQ(empty.data(), nullptr);
    EXPECT_EQ(copy, empty);
    EXPECT_FALSE(copy.sharesPixelsWith(empty));
    empty.fill(Blue);
    empty.copyFrom(numbered());
    EXPECT_TRUE(empty.isEmpty());
}

} // namespace
