#include "batch/PictureShard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

namespace {

TEST(PictureShardTest, ReadsKOfNAndNothingElse)
{
    const struct
    {
        const char *text;
        std::int64_t share;
        std::int64_t shares;
    } taken[] = {{"1/1", 1, 1}, {"3/7", 3, 7}, {"7/7", 7, 7}, {"1000000/1000000", 1000000, 1000000}};
    for (const auto &row : taken) {
        const std::optional<batch::PictureShard> shard = batch::pictureShardNamed(row.text);
        ASSERT_TRUE(shard) << row.text;
        EXPECT_EQ(shard->share, row.share) << row.text;
        EXPECT_EQ(shard->shares, row.shares) << row.text;
    }
    for (const char *refused : {"0/3", "4/3", "-1/3", "1/0", "1/1000001", "1/", "/3", "1", "1/3/5", "a/3", "1/3 ",
                                " 1/3", "+1/3", "1.0/3", ""})
        EXPECT_FALSE(batch::pictureShardNamed(refused)) << '"' << refused << '"';
}

// For every N, the N shares of a list hold each picture exactly once,
// whatever the list's order, which changes no picture's share.
TEST(PictureShardTest, SharesSplitAListWithoutOverlapOrGapsInAnyOrder)
{
    std::vector<std::filesystem::path> pictures;
    for (int i = 0; i < 500; ++i)
        pictures.emplace_back("photos/IMG_" + std::to_string(1000 + i) + ".jpg");
    pictures.emplace_back("caf\xe9.png");
    std::vector<std::filesystem::path> shuffled = pictures;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (const std::int64_t shares : {1, 2, 3, 7, 64}) {
        std::multiset<std::filesystem::path> seen;
        for (std::int64_t share = 1; share <= shares; ++share) {
            const std::vector<std::filesystem::path> kept = batch::picturesInShard(pictures, {share, shares});
            std::vector<std::filesystem::path> keptShuffled = batch::picturesInShard(shuffled, {share, shares});
            EXPECT_EQ(std::set(kept.begin(), kept.end()), std::set(keptShuffled.begin(), keptShuffled.end()))
                << share << "/" << shares;
            EXPECT_TRUE(std::is_permutation(kept.begin(), kept.end(), keptShuffled.begin(), keptShuffled.end()));
            // In the order named.
            EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end(), [&](const auto &a, const auto &b) {
                return std::find(pictures.begin(), pictures.end(), a) < std::find(pictures.begin(), pictures.end(), b);
            }));
            if (shares <= 7) {
                EXPECT_GT(kept.size(), pictures.size() / std::size_t(shares) / 2) << "a share far below its part";
            }
            seen.insert(kept.begin(), kept.end());
        }
        EXPECT_EQ(seen, std::multiset(pictures.begin(), pictures.end())) << shares << " shares";
    }
}

} // namespace
