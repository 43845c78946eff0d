// The render drawn in view strips on several threads against the render's
// writes made one after another, as the click handler's steps describe them.
#include "drawing/RenderStrips.h"
#include "drawing/TurnGeometry.h"
#include "drawing/TurnedPicture.h"
#include "platform/PictureBoxImages.h"
#include "support/OneAfterAnother.h"
#include "threads/WorkerPool.h"
#include "window/BuiltInPicture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using raster::Colour;
using raster::Raster;

struct PictureCase
{
    const char *name;
    int width;
    int height;
    // The view's client size; 0 for the one the window gives the picture
    // (the diagonal of the source box, border included, less the border).
    int viewWidth = 0;
    int viewHeight = 0;
    // Every seventh pixel a value that is not a colour.
    bool notColours = false;
    // Every even angle from -720 to 720, or every `evenStep`-th of them.
    int evenStep = 1;
    bool builtIn = false;

    friend void PrintTo(const PictureCase &value, std::ostream *out) { *out << value.name; }
};

// Colours that differ from pixel to pixel.
Raster pictureFor(const PictureCase &row)
{
    if (row.builtIn) {
        // The window's source box: the picture on one more row of the box's
        // white background.
        Raster box(row.width, row.height, raster::White);
        box.copyFrom(window::builtInPicture());
        return box;
    }
    Raster picture(row.width, row.height);
    std::uint32_t state = 2463534242u;
    for (int y = 0; y < row.height; ++y)
        for (int x = 0; x < row.width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const bool bad = row.notColours && (y * row.width + x) % 7 == 3;
            picture.setPixel(x, y, bad ? 0xFF000000u | (state & 0xFF) : state & raster::ColourMask);
        }
    return picture;
}

QSize viewFor(const PictureCase &row)
{
    if (row.viewWidth > 0)
        return QSize(row.viewWidth, row.viewHeight);
    const float outerWidth = float(row.width + 4);
    const float outerHeight = float(row.height + 4);
    const auto side = int(std::nearbyint(std::sqrt(double(outerHeight * outerHeight + outerWidth * outerWidth))));
    return QSize(side - 4, side - 4);
}

std::vector<std::int64_t> anglesFor(const PictureCase &row)
{
    std::vector<std::int64_t> angles;
    for (std::int64_t angle = -720; angle <= 720; angle += 2 * row.evenStep)
        angles.push_back(angle);
    for (const std::int64_t odd : {-359, -91, -45, -1, 1, 3, 45, 89, 91, 179, 181, 269, 271, 359})
        angles.push_back(odd);
    angles.push_back(std::int64_t(1) << 53);
    angles.push_back(-(std::int64_t(1) << 53));
    return angles;
}

class StripRenderTest : public ::testing::TestWithParam<PictureCase>
{
protected:
    static void SetUpTestSuite()
    {
        for (const int workers : {1, 2, 3, 15})
            pools.push_back(std::make_unique<threads::WorkerPool>(workers));
    }
    static void TearDownTestSuite() { pools.clear(); }

    static std::vector<std::unique_ptr<threads::WorkerPool>> pools;
};

std::vector<std::unique_ptr<threads::WorkerPool>> StripRenderTest::pools;

// Each strip makes the writes that land on it in the render's order and no
// two strips share a pixel, so with any number of workers, and paused for
// presentation after every strip or never, every pixel is the one-after-
// another render's. The bands handed over while it draws cover the view
// once, top to bottom.
TEST_P(StripRenderTest, EqualsTheRenderMadeOneWriteAfterAnother)
{
    const PictureCase &row = GetParam();
    const QSize view = viewFor(row);
    platform::PictureBoxImages sourceImages(row.width, row.height, raster::White);
    sourceImages.setPicture(pictureFor(row));
    const Raster &shown = sourceImages.shown().raster();
    const drawing::SourcePixels source = drawing::sourcePixelsOf(shown);

    int paused = 0;
    for (const std::int64_t angle : anglesFor(row)) {
        drawing::ViewState state;
        state.halfWidth = float(sourceImages.ScaleWidth()) / 2.0f;
        state.halfHeight = float(sourceImages.ScaleHeight()) / 2.0f;
        state.angle = angle;
        drawing::computeTurnGeometry(state, view);
        const Raster expected = testsupport::renderOneWriteAfterAnother(state, sourceImages, view);
        const drawing::TurnedPicture picture(state, source, view);

        for (const auto &pool : pools) {
            // Whatever the view held before: the strips clear it themselves.
            Raster drawn(view.width(), view.height(), 0x00ABCDEF);
            const bool pauseAlways = (angle / 2 + pool->workers()) % 2 == 0;
            int coveredTo = 0;
            drawing::drawInStrips(
                picture, {drawn.data(), drawn.width(), drawn.height()}, raster::Black, *pool, pool->workers(),
                pauseAlways ? std::chrono::nanoseconds(0) : std::chrono::hours(1),
                [&](const QRect &band, std::int64_t) {
                    EXPECT_EQ(band, QRect(0, coveredTo, view.width(), band.height()));
                    coveredTo = band.bottom() + 1;
                    ++paused;
                });
            EXPECT_EQ(coveredTo, view.height()) << "angle " << angle << ", " << pool->workers() << " workers";
            ASSERT_EQ(drawn, expected) << "angle " << angle << ", " << pool->workers() << " workers";
        }
    }
    EXPECT_GT(paused, 0);
}

// A view of 22 rows in 30 strips at 15 workers: each strip is one view row,
// and each row's lower copies land in the next strip. To keep the run short
// on a small machine and under ThreadSanitizer, the 1024 x 768 picture takes
// every thirtieth even angle and the wide view every third, each with all
// the odd ones and +-2^53.
const PictureCase Pictures[] = {
    {"OneByOne", 1, 1},
    {"ThreeByTwo", 3, 2},
    {"Wide255x3", 255, 3},
    {"Tall3x255", 3, 255},
    {"BuiltIn", 133, 101, 0, 0, false, 1, true},
    {"Large1024x768", 1024, 768, 0, 0, false, 30},
    {"StripsOfOneViewRow", 16, 12},
    {"ViewSmallerThanTheTurnedPicture", 200, 150, 120, 90},
    {"NotColours", 97, 61, 0, 0, true},
    {"NotColoursInAWideView", 301, 40, 0, 0, true, 3},
    // Rows cut by the view's left and right edges in every strip.
    {"NarrowTallView", 150, 100, 40, 220, false, 3},
    // From 3 workers on the strips shrink round by round: at 15 workers the
    // last rounds' strips are a view row or two each.
    {"ShrinkingStripsDownToAViewRow", 60, 45},
};

INSTANTIATE_TEST_SUITE_P(Table, StripRenderTest, ::testing::ValuesIn(Pictures),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StripEdgesTest, EveryStripHoldsAViewRowAndTheyCoverTheView)
{
    platform::PictureBoxImages sourceImages(300, 200, raster::White);
    for (const QSize view : {QSize(364, 364), QSize(5, 3), QSize(40, 1)}) {
        drawing::ViewState state;
        state.halfWidth = 150;
        state.halfHeight = 100;
        state.angle = 30;
        drawing::computeTurnGeometry(state, view);
        const Raster &shown = sourceImages.shown().raster();
        const drawing::TurnedPicture picture(state, drawing::sourcePixelsOf(shown), view);
        const auto expectCover = [&](const std::vector<int> &edges, int strips) {
            ASSERT_EQ(edges.front(), 0);
            ASSERT_EQ(edges.back(), view.height());
            EXPECT_EQ(int(edges.size()) - 1, std::min(strips, view.height())) << view.height() << " rows";
            for (std::size_t i = 1; i < edges.size(); ++i)
                EXPECT_LT(edges[i - 1], edges[i]);
        };
        for (const int strips : {1, 2, 7, 30, 1000})
            expectCover(drawing::stripEdges(picture, view, strips), strips);
        // Strips of unequal shares, shares below 1 among them, as many as
        // the workers' rounds make.
        for (const int workers : {1, 2, 3, 15, 400}) {
            const std::vector<int> shares = drawing::stripShares(workers, 0);
            expectCover(drawing::stripEdges(picture, view, shares), int(shares.size()));
        }
        expectCover(drawing::stripEdges(picture, view, std::vector<int>{0, -3, 5, 1}), 4);
    }
}

// Runs `job` on a thread of its own; whether it finished within `limit`. A
// pool that loses a task waits for it for ever: the test then fails within
// seconds instead of hanging, and the job that never finishes is left
// behind, blocked.
bool finishesWithin(std::chrono::seconds limit, std::function<void()> job)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread runner([job = std::move(job), done] {
        job();
        done->set_value();
    });
    if (finished.wait_for(limit) != std::future_status::ready) {
        runner.detach();
        return false;
    }
    runner.join();
    return true;
}

// Every task runs once, pauses or not, and the job ends: no task is lost to
// a pause.
TEST(WorkerPoolTest, RunsEveryTaskOnceAndPausesWithNoneRunning)
{
    for (const int workers : {1, 4}) {
        threads::WorkerPool pool(workers);
        std::vector<int> runs(200, 0);
        std::atomic<int> running{0};
        std::vector<int> pausedAt;
        ASSERT_TRUE(finishesWithin(std::chrono::seconds(20), [&] {
            pool.run(
                int(runs.size()),
                [&](int i) {
                    ++running;
                    ++runs[std::size_t(i)];
                    --running;
                },
                std::chrono::nanoseconds(0),
                [&](int finished) {
                    EXPECT_EQ(running.load(), 0);
                    for (int i = 0; i < finished; ++i)
                        EXPECT_EQ(runs[std::size_t(i)], 1) << "task " << i << " before a pause at " << finished;
                    pausedAt.push_back(finished);
                });
        })) << "the job never ended: a task was lost, " << workers << " workers";
        EXPECT_EQ(runs, std::vector<int>(runs.size(), 1)) << workers << " workers";
        EXPECT_FALSE(pausedAt.empty());
        EXPECT_TRUE(std::is_sorted(pausedAt.begin(), pausedAt.end()));
    }
}

// The caller's own task is slow and the pool's threads are quick (their 63
// tasks take about 21 ms between three of them): a pause
// still comes while tasks remain, since no thread starts one once a pause is
// due. Without that, the pool's threads finish the job while the caller
// works and a long render is never presented until it is done.
TEST(WorkerPoolTest, ADuePauseHoldsBackThePoolsThreadsUntilTheCallerMakesIt)
{
    threads::WorkerPool pool(4);
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> pausedAt;
    constexpr int Tasks = 64;
    pool.run(
        Tasks,
        [&](int) {
            const bool ownTask = std::this_thread::get_id() == caller;
            std::this_thread::sleep_for(std::chrono::milliseconds(ownTask ? 60 : 1));
        },
        std::chrono::milliseconds(1), [&](int finished) { pausedAt.push_back(finished); });
    ASSERT_FALSE(pausedAt.empty()) << "no pause while tasks remained";
    EXPECT_LT(pausedAt.front(), Tasks);
}

// A job that asks for fewer helpers than the pool has runs on no more
// threads than the caller and those helpers, and still runs every task.
TEST(WorkerPoolTest, AJobRunsOnTheHelpersItAsksForAtMost)
{
    threads::WorkerPool pool(8);
    for (const int helpers : {0, 2, 7}) {
        std::mutex mutex;
        std::set<std::thread::id> threads;
        std::vector<int> runs(40, 0);
        pool.wake(helpers);
        pool.run(
            int(runs.size()),
            [&](int i) {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                const std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
                ++runs[std::size_t(i)];
            },
            {}, {}, helpers);
        EXPECT_EQ(runs, std::vector<int>(runs.size(), 1)) << helpers << " helpers";
        EXPECT_LE(int(threads.size()), helpers + 1) << helpers << " helpers";
        // The helpers that were woken go back to sleep before the next job.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The threads of this process, as the kernel counts them.
int threadsOfThisProcess()
{
    int count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// A pool starts its threads only when a job first asks for help, so that a
// process whose renders are all small (the built-in picture's window, a
// batch of icons) has none; then it has all of them.
TEST(WorkerPoolTest, ThreadsStartWhenHelpIsFirstAskedFor)
{
    const int before = threadsOfThisProcess();
    threads::WorkerPool pool(8);
    std::atomic<int> ran{0};
    pool.run(10, [&](int) { ++ran; }, {}, {}, 0);
    EXPECT_EQ(ran.load(), 10);
    EXPECT_EQ(threadsOfThisProcess(), before) << "threads started for a job that asked for no help";
    pool.run(10, [&](int) { ++ran; });
    EXPECT_EQ(ran.load(), 20);
    // At least: a sanitizer may start a thread of its own with the first.
    EXPECT_GE(threadsOfThisProcess(), before + 7);
}

// Pools made and ended at once, before their threads have started, end:
// a thread that starts only after its pool began to end still sees it. The
// pools are made on a thread of the test's own (finishesWithin()).
TEST(WorkerPoolTest, APoolEndedBeforeItsThreadsStartEnds)
{
    constexpr int Pools = 50;
    auto ended = std::make_shared<std::atomic<int>>(0);
    ASSERT_TRUE(finishesWithin(std::chrono::seconds(20), [ended] {
        for (int i = 0; i < Pools; ++i) {
            {
                threads::WorkerPool pool(8);
                if (i % 2 == 0)
                    pool.wake();
            }
            ++*ended;
        }
    })) << "only " << ended->load() << " of " << Pools << " pools ended within 20 s";
    EXPECT_EQ(ended->load(), Pools);
}

} // namespace
