// The progress bar's time estimate against runs played on a fake clock:
// each picture's begin and end at set times, as lanes and threads would
// give them.
#include "batch/TimeEstimate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using std::chrono::milliseconds;

// A run played on a fake clock: `parallel` pictures at a time, each taking
// `each` ms for every unit of its size, after `startUp` ms before any
// begins; the first `parallel` pictures all begin at the start-up's end.
// Records the estimate after every picture done with.
struct PlayedRun
{
    std::vector<std::optional<milliseconds>> estimates;
    milliseconds end{0};
};

PlayedRun play(const std::vector<long long> &sizes, int parallel, double each, double startUp)
{
    batch::TimeEstimate estimate(sizes);
    // When each of the parallel workers is free.
    std::vector<double> free(std::size_t(parallel), startUp);
    struct Event
    {
        double at;
        bool begins;
        std::size_t index;
    };
    std::vector<Event> events;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        auto worker = std::min_element(free.begin(), free.end());
        const double begins = *worker;
        const double duration = each * double(sizes[i]);
        // Its render begins half way through.
        events.push_back({begins + duration / 2, true, i});
        events.push_back({begins + duration, false, i});
        *worker = begins + duration;
    }
    std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) { return a.at < b.at; });
    PlayedRun run;
    for (const Event &event : events) {
        if (event.begins) {
            estimate.begun(event.index, milliseconds(static_cast<long long>(event.at)));
        } else {
            estimate.finished(event.index, milliseconds(static_cast<long long>(event.at)));
            run.estimates.push_back(estimate.expectedEnd());
        }
    }
    run.end = milliseconds(static_cast<long long>(events.back().at));
    return run;
}

TEST(TimeEstimateTest, NothingBeforeTheFirstPictureNorAfterTheLast)
{
    batch::TimeEstimate estimate({100, 100, 100});
    EXPECT_FALSE(estimate.expectedEnd());
    estimate.begun(0, milliseconds(500));
    EXPECT_FALSE(estimate.expectedEnd());
    estimate.finished(0, milliseconds(1000));
    EXPECT_TRUE(estimate.expectedEnd());
    estimate.begun(1, milliseconds(1500));
    estimate.finished(1, milliseconds(2000));
    estimate.begun(2, milliseconds(2500));
    estimate.finished(2, milliseconds(3000));
    EXPECT_FALSE(estimate.expectedEnd());
}

// One picture after another at a steady pace: told right from the first.
TEST(TimeEstimateTest, ASteadyRunIsToldRight)
{
    const PlayedRun run = play(std::vector<long long>(10, 1000), 1, 1.0, 0);
    ASSERT_EQ(run.estimates.size(), 10u);
    for (std::size_t i = 0; i + 1 < run.estimates.size(); ++i) {
        ASSERT_TRUE(run.estimates[i]);
        EXPECT_NEAR(double(run.estimates[i]->count()), double(run.end.count()), 0.05 * double(run.end.count()));
    }
}

// The run: 20 pictures, many at once, the first done after a long
// start-up. Dividing the time so far by the pictures done told more than
// seven times the run; the estimate stays within twice it at first and
// comes near it.
TEST(TimeEstimateTest, AStartUpAndPicturesSideBySideAreNotTakenForASlowPace)
{
    const PlayedRun run = play(std::vector<long long>(20, 1000), 5, 0.7, 2700);
    ASSERT_TRUE(run.estimates.front());
    const double end = double(run.end.count());
    EXPECT_LT(double(run.estimates.front()->count()), 2 * end);
    // From half way on, within a fifth.
    for (std::size_t i = run.estimates.size() / 2; i + 1 < run.estimates.size(); ++i) {
        ASSERT_TRUE(run.estimates[i]);
        EXPECT_NEAR(double(run.estimates[i]->count()), end, 0.2 * end) << "after " << i + 1 << " pictures";
    }
}

// The large pictures left take longer: the same run with the last
// picture ten times as large is expected to end later, by about the time
// it takes.
TEST(TimeEstimateTest, ThePicturesSizesCount)
{
    batch::TimeEstimate small({100, 100, 100, 100});
    batch::TimeEstimate large({100, 100, 100, 1000});
    for (batch::TimeEstimate *estimate : {&small, &large})
        for (std::size_t i = 0; i < 3; ++i) {
            estimate->begun(i, milliseconds(1000 * long(i) + 500));
            estimate->finished(i, milliseconds(1000 * long(i + 1)));
        }
    ASSERT_TRUE(small.expectedEnd());
    ASSERT_TRUE(large.expectedEnd());
    EXPECT_NEAR(double(small.expectedEnd()->count()), 4000, 400);
    EXPECT_NEAR(double(large.expectedEnd()->count()), 13000, 1300);
}

// One picture far slower than the rest moves the estimate, but by less
// than it would move an estimate that took each new pace as it came.
TEST(TimeEstimateTest, OneSlowPictureDoesNotMakeItJump)
{
    const std::vector<long long> sizes(10, 100);
    batch::TimeEstimate estimate(sizes);
    long long at = 0;
    std::optional<milliseconds> before;
    for (std::size_t i = 0; i < 5; ++i) {
        estimate.begun(i, milliseconds(at + 500));
        at += 1000;
        estimate.finished(i, milliseconds(at));
        before = estimate.expectedEnd();
    }
    ASSERT_TRUE(before);
    estimate.begun(5, milliseconds(at + 2500));
    at += 5000;
    estimate.finished(5, milliseconds(at));
    ASSERT_TRUE(estimate.expectedEnd());
    // The time so far over the pictures done: 10 s for 6, so 16.7 s for 10.
    const double unsmoothed = double(at) * 10 / 6;
    EXPECT_GT(estimate.expectedEnd()->count(), before->count());
    EXPECT_LT(double(estimate.expectedEnd()->count()), unsmoothed);
}

// Pictures refused before any work (a name taken twice) take nothing
// from the pace.
TEST(TimeEstimateTest, PicturesNeverBegunLeaveTheTotal)
{
    batch::TimeEstimate estimate({100, 100, 100, 100});
    estimate.finished(3, milliseconds(1));
    EXPECT_FALSE(estimate.expectedEnd());
    estimate.begun(0, milliseconds(500));
    estimate.finished(0, milliseconds(1000));
    ASSERT_TRUE(estimate.expectedEnd());
    EXPECT_NEAR(double(estimate.expectedEnd()->count()), 3000, 300);
}

} // namespace
