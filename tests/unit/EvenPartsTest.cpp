// A pass split into parts on a pool's workers: the parts cover the units
// once each, in order and as even as whole units allow, and a small pass
// stays in one part.
#include "threads/EvenParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct PartsCase
{
    const char *name;
    std::int64_t count;
    std::int64_t work;
    std::int64_t workPerPart;
    int expectedParts;
};

TEST(EvenPartsTest, ThePartsCoverEveryUnitOnceAndEvenly)
{
    threads::WorkerPool pool(3);
    const PartsCase cases[] = {
        {"small work stays in one part", 1000, 10, 100, 1},
        {"one part for every so much work", 1000, 500, 100, 5},
        {"at most four a worker", 1000, 1'000'000, 100, 12},
        {"at most one a unit", 3, 1'000'000, 100, 3},
        {"no units", 0, 1'000'000, 100, 1},
    };
    for (const PartsCase &row : cases) {
        SCOPED_TRACE(row.name);
        const int parts = threads::partsFor(pool, row.count, row.work, row.workPerPart);
        EXPECT_EQ(parts, row.expectedParts);
        std::mutex guard;
        std::vector<std::pair<std::int64_t, std::int64_t>> ran;
        threads::runInEvenParts(pool, parts, row.count, [&](std::int64_t from, std::int64_t to) {
            const std::lock_guard lock(guard);
            ran.emplace_back(from, to);
        });
        ASSERT_EQ(int(ran.size()), parts);
        std::sort(ran.begin(), ran.end());
        std::int64_t next = 0;
        for (const auto &[from, to] : ran) {
            EXPECT_EQ(from, next);
            EXPECT_LE(to - from, row.count / parts + 1);
            EXPECT_GE(to - from, row.count / parts);
            next = to;
        }
        EXPECT_EQ(next, row.count);
    }
}

} // namespace
