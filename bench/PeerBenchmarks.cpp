// The strongest nearest-neighbour turns there are to compare with: OpenCV's
// warpAffine on one thread and on its default threads, back to back and
// after the same idle as a click, and pixman's composite with a nearest
// filter, each turning the benchmark picture by 30 degrees into the
// bounding box of the result. Each checks its result once (OpenCV's on its
// default threads against its own on one thread, and both, like pixman's,
// against the nearest-neighbour turn) after a first turn that warms it up.
#include "BenchmarkPictures.h"
#include "ClickTiming.h"
#include "OutputChecks.h"
#include "PeerGeometry.h"

#include <benchmark/benchmark.h>

#if defined(KELVANE_BENCH_OPENCV)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#if defined(KELVANE_BENCH_PIXMAN)
#include <pixman.h>
#endif

#include <vector>

namespace {

// For rows packed without padding, so that the stride in words equals the width.
bench::TurnedPixels pixelsOf(const std::uint32_t *words, QSize size)
{
    return {words, size, size.width()};
}

#if defined(KELVANE_BENCH_OPENCV)

// OpenCV's thread count while it lives, 0 keeping the one it has; the count
// before it again afterwards.
class OpenCvThreads
{
public:
    explicit OpenCvThreads(int threads)
        : m_before(cv::getNumThreads())
    {
        cv::setNumThreads(threads > 0 ? threads : m_before);
    }
    ~OpenCvThreads() { cv::setNumThreads(m_before); }

    OpenCvThreads(const OpenCvThreads &) = delete;
    OpenCvThreads &operator=(const OpenCvThreads &) = delete;

private:
    int m_before;
};

// The benchmark picture turned by warpAffine, nearest neighbour, into one
// destination kept from turn to turn, on OpenCV's threads as set.
class OpenCvTurn
{
public:
    explicit OpenCvTurn(int width)
        : m_picture(bench::pictureOfWidth(width))
        , m_source(m_picture.height(), m_picture.width(), CV_8UC4, m_picture.data())
        , m_turn(bench::peerTurn(QSize(m_picture.width(), m_picture.height()), bench::TurnDegrees))
        // warpAffine maps destination to source with WARP_INVERSE_MAP.
        , m_toSource((cv::Mat_<double>(2, 3) << m_turn.toSource.m11(), m_turn.toSource.m21(), m_turn.toSource.m31(),
                      m_turn.toSource.m12(), m_turn.toSource.m22(), m_turn.toSource.m32()))
        , m_turned(m_turn.size.height(), m_turn.size.width(), CV_8UC4)
    {
    }

    void turn() { turnInto(m_turned); }

    // Turns once on one thread and once on the threads as set, and checks
    // that both are the same and the nearest-neighbour turn.
    bool warmedUpAndChecked(benchmark::State &state)
    {
        cv::Mat oneThread(m_turned.size(), CV_8UC4);
        {
            const OpenCvThreads one(1);
            turnInto(oneThread);
        }
        turn();
        const auto words = [](const cv::Mat &image) { return reinterpret_cast<const std::uint32_t *>(image.data); };
        if (cv::norm(m_turned, oneThread, cv::NORM_INF) == 0 &&
            bench::agreesWithNearestTurn(pixelsOf(words(m_turned), m_turn.size),
                                         pixelsOf(m_picture.data(), QSize(m_picture.width(), m_picture.height())),
                                         m_turn.toSource, bench::Sampling::WholeCoordinates))
            return true;
        state.SkipWithError("OpenCV's turn differs from its one-thread turn or the nearest-neighbour turn");
        return false;
    }

    const cv::Mat &turned() const { return m_turned; }

    void reportOn(benchmark::State &state) const
    {
        state.counters["threads"] = cv::getNumThreads();
        state.SetItemsProcessed(state.iterations() * std::int64_t(m_picture.width()) * m_picture.height());
    }

private:
    void turnInto(cv::Mat &into) const
    {
        cv::warpAffine(m_source, into, m_toSource, into.size(), cv::INTER_NEAREST | cv::WARP_INVERSE_MAP,
                       cv::BORDER_CONSTANT);
    }

    raster::Raster m_picture;
    // The picture's pixels, not a copy of them.
    cv::Mat m_source;
    bench::PeerTurn m_turn;
    cv::Mat m_toSource;
    cv::Mat m_turned;
};

void openCvTurn(benchmark::State &state, int threads)
{
    const OpenCvThreads count(threads);
    OpenCvTurn turn(int(state.range(0)));
    if (!turn.warmedUpAndChecked(state))
        return;
    for (auto _ : state) {
        turn.turn();
        benchmark::DoNotOptimize(turn.turned().data);
    }
    turn.reportOn(state);
}

void BM_OpenCvWarpAffineOneThread(benchmark::State &state)
{
    openCvTurn(state, 1);
}
// Wall time is measured, since CPU time of the main thread would leave out work done on OpenCV's
// other threads.
BENCHMARK(BM_OpenCvWarpAffineOneThread)->Arg(133)->Arg(1024)->Arg(4000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OpenCvWarpAffine(benchmark::State &state)
{
    openCvTurn(state, 0);
}
BENCHMARK(BM_OpenCvWarpAffine)->Arg(133)->Arg(1024)->Arg(4000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The turn on OpenCV's default threads as a click would make it: after the
// same idle as BM_RenderClick, with OpenCV's threads asleep and the caches
// cooled, timed as the click is.
void BM_OpenCvWarpAffineAfterIdle(benchmark::State &state)
{
    OpenCvTurn turn(int(state.range(0)));
    if (!turn.warmedUpAndChecked(state))
        return;
    bench::timeEachAfterIdle(state, [&] { turn.turn(); });
    turn.reportOn(state);
}
BENCHMARK(BM_OpenCvWarpAffineAfterIdle)->Arg(133)->Arg(1024)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_OpenCvWarpAffineAfterIdle)->Arg(4000)->Iterations(20)->Unit(benchmark::kMicrosecond)->UseManualTime();

#endif

#if defined(KELVANE_BENCH_PIXMAN)

pixman_fixed_t fixed(double value)
{
    return pixman_double_to_fixed(value);
}

void BM_PixmanNearest(benchmark::State &state)
{
    raster::Raster picture = bench::pictureOfWidth(int(state.range(0)));
    const bench::PeerTurn turn = bench::peerTurn(QSize(picture.width(), picture.height()), bench::TurnDegrees);
    std::vector<std::uint32_t> turnedPixels(std::size_t(turn.size.width()) * std::size_t(turn.size.height()));
    pixman_image_t *source = pixman_image_create_bits(PIXMAN_x8r8g8b8, picture.width(), picture.height(),
                                                      picture.data(), picture.width() * 4);
    pixman_image_t *turned = pixman_image_create_bits(PIXMAN_x8r8g8b8, turn.size.width(), turn.size.height(),
                                                      turnedPixels.data(), turn.size.width() * 4);
    const QTransform &m = turn.toSource;
    pixman_transform_t toSource = {{{fixed(m.m11()), fixed(m.m21()), fixed(m.m31())},
                                    {fixed(m.m12()), fixed(m.m22()), fixed(m.m32())},
                                    {0, 0, pixman_fixed_1}}};
    pixman_image_set_transform(source, &toSource);
    pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    const auto turnInto = [&] {
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, turned, 0, 0, 0, 0, 0, 0, turn.size.width(),
                                 turn.size.height());
    };
    turnInto();
    if (!bench::agreesWithNearestTurn(pixelsOf(turnedPixels.data(), turn.size),
                                      pixelsOf(picture.data(), QSize(picture.width(), picture.height())),
                                      turn.toSource, bench::Sampling::PixelCentres))
        state.SkipWithError("pixman's turn differs from the nearest-neighbour turn");
    for (auto _ : state) {
        turnInto();
        benchmark::DoNotOptimize(turnedPixels.data());
    }
    pixman_image_unref(turned);
    pixman_image_unref(source);
    state.SetItemsProcessed(state.iterations() * std::int64_t(picture.width()) * picture.height());
}
BENCHMARK(BM_PixmanNearest)->Arg(133)->Arg(1024)->Arg(4000)->Unit(benchmark::kMicrosecond);

#endif

} // namespace
