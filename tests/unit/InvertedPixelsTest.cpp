#include "platform/InvertedPixels.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

namespace {

using Pixel = std::pair<int, int>;

std::set<Pixel> held(const platform::InvertedPixels &pixels)
{
    std::set<Pixel> found;
    pixels.forEach([&](QPoint p) { EXPECT_TRUE(found.insert({p.x(), p.y()}).second) << "held twice"; });
    return found;
}

// Toggles and removals at random, many of them on the same few pixels and on
// pixels far apart, against a plain std::set doing the same: after every
// step the two hold the same pixels, and a clear empties it whatever it held.
TEST(InvertedPixelsTest, HoldsWhatASetOfTogglesWouldHold)
{
    const struct
    {
        const char *name;
        int span;
        int rowSpan;
        int steps;
    } rows[] = {
        {"a few pixels toggled over and over", 6, 6, 2000},
        {"an outline's worth", 400, 400, 20000},
        {"far apart, negative too", 1 << 30, 1 << 30, 5000},
        // More pixels to a row than its own block holds, taken out again
        // while others of the row are in the hash set.
        {"crowded rows", 60, 6, 20000},
        {"rows beyond those held by rows", 400, 1 << 19, 20000},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        std::mt19937 random(12345);
        std::uniform_int_distribution<int> coordinate(-row.span / 2, row.span / 2);
        std::uniform_int_distribution<int> rowCoordinate(-row.rowSpan / 2, row.rowSpan / 2);
        std::uniform_int_distribution<int> action(0, 99);
        platform::InvertedPixels pixels;
        std::set<Pixel> model;
        for (int step = 0; step < row.steps; ++step) {
            const int x = coordinate(random);
            const int y = rowCoordinate(random);
            const int what = action(random);
            if (what < 80) {
                pixels.toggle(x, y);
                if (!model.erase({x, y}))
                    model.insert({x, y});
            } else if (what < 99) {
                pixels.remove(x, y);
                model.erase({x, y});
            } else {
                pixels.clear();
                model.clear();
            }
            ASSERT_EQ(pixels.contains(x, y), model.count({x, y}) == 1) << "step " << step;
            ASSERT_EQ(pixels.size(), model.size()) << "step " << step;
        }
        EXPECT_EQ(held(pixels), model);
        for (const auto &[x, y] : model)
            EXPECT_TRUE(pixels.contains(x, y));
    }
}

// An outline drawn twice leaves nothing; drawn again after a clear, it is
// held exactly, and a copy holds what the original does.
TEST(InvertedPixelsTest, ClearedAndCopiedSetsHoldExactlyTheirPixels)
{
    platform::InvertedPixels pixels;
    std::set<Pixel> outline;
    for (int x = 0; x < 500; ++x) {
        outline.insert({x, 7});
        outline.insert({x, 400});
    }
    for (int pass = 0; pass < 2; ++pass)
        for (const auto &[x, y] : outline)
            pixels.toggle(x, y);
    EXPECT_TRUE(pixels.isEmpty());
    for (const auto &[x, y] : outline)
        pixels.toggle(x, y);
    pixels.clear();
    EXPECT_TRUE(pixels.isEmpty());
    EXPECT_FALSE(pixels.contains(3, 7));
    pixels.toggle(3, 7);
    EXPECT_EQ(held(pixels), (std::set<Pixel>{{3, 7}}));

    for (const auto &[x, y] : outline)
        pixels.toggle(x, y);
    std::set<Pixel> expected = outline;
    expected.erase({3, 7});
    const platform::InvertedPixels copy = pixels;
    EXPECT_EQ(held(copy), expected);
    platform::InvertedPixels emptied = copy;
    emptied = platform::InvertedPixels();
    EXPECT_TRUE(emptied.isEmpty());
    EXPECT_TRUE(held(emptied).empty());

    platform::InvertedPixels kept = copy;
    kept.keepWithin(QRect(0, 0, 100, 10));
    std::set<Pixel> inside;
    for (int x = 0; x < 100; ++x)
        inside.insert({x, 7});
    inside.erase({3, 7});
    EXPECT_EQ(held(kept), inside);
}

} // namespace
