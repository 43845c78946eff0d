/*
 * Tests how text such as "3/7" is read as one share out of several, and how file names are divided
 * among the shares. The split is checked by asking every share about every name and counting the
 * answers.
 */
#include "batch/PictureShard.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <vector>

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
    // The share must lie between 1 and the number of shares, which itself ends at 1000000. Signs,
    // spaces, decimals and a third part are refused rather than skipped.
    for (const char *refused : {"0/3", "4/3", "-1/3", "1/0", "1/1000001", "1/", "/3", "1", "1/3/5", "a/3", "1/3 ",
                                " 1/3", "+1/3", "1.0/3", ""})
        EXPECT_FALSE(batch::pictureShardNamed(refused)) << '"' << refused << '"';
}

// For every N, each name falls in exactly one of the N shares, the same one
// whatever else is named, and the shares are about even.
TEST(PictureShardTest, SharesSplitNamesWithoutOverlapOrGaps)
{
    std::vector<QByteArray> names;
    for (int i = 0; i < 500; ++i)
        names.push_back("IMG_" + QByteArray::number(1000 + i) + ".png");
    // A lone 0xE9 byte is not valid UTF-8, so this name checks that raw bytes are enough to place
    // a file.
    names.push_back("caf\xe9.png");
    for (const std::int64_t shares : {1, 2, 3, 7, 64}) {
        std::vector<int> perShare(std::size_t(shares), 0);
        for (const QByteArray &name : names) {
            int in = 0;
            for (std::int64_t share = 1; share <= shares; ++share)
                if (batch::isInShard(name, {share, shares})) {
                    ++in;
                    ++perShare[std::size_t(share - 1)];
                }
            // A count of 0 would be a name no share takes, and 2 a name taken twice.
            EXPECT_EQ(in, 1) << name.constData() << " in " << shares << " shares";
        }
        // With 7 shares the 501 names give 501 / 7 / 2 = 35, so each share must hold at least 36.
        // At 64 shares only about 7 names fall to each, too few for a steady bound.
        if (shares <= 7) {
            for (const int count : perShare)
                EXPECT_GT(count, int(names.size()) / int(shares) / 2) << "a share far below its part";
        }
    }
}

} // namespace
