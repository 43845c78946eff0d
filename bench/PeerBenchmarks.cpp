// The strongest nearest-neighbour turns there are to compare with: OpenCV's
// warpAffine on one thread and on its default threads, and pixman's
// composite with a nearest filter, each turning the benchmark picture by 30
// degrees into the bounding box of the result. Each checks its result once
// (OpenCV's on its default threads against its own on one thread, and
// both, like pixman's, against the nearest-neighbour turn) after a first
// turn that warms it up.
#include "BenchmarkPictures.h"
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

bench::TurnedPixels pixelsOf(const std::uint32_t *words, QSize size)
{
    return {words, size, size.width()};
}

#if defined(KELVANE_BENCH_OPENCV)

void openCvTurn(benchmark::State &state, int threads)
{
    raster::Raster picture = bench::pictureOfWidth(int(state.range(0)));
    const cv::Mat source(picture.height(), picture.width(), CV_8UC4, picture.data());
    const bench::PeerTurn turn = bench::peerTurn(QSize(picture.width(), picture.height()), bench::TurnDegrees);
    // warpAffine maps destination to source with WARP_INVERSE_MAP.
    const cv::Mat toSource = (cv::Mat_<double>(2, 3) << turn.toSource.m11(), turn.toSource.m21(),
                              turn.toSource.m31(), turn.toSource.m12(), turn.toSource.m22(), turn.toSource.m32());
    cv::Mat turned(turn.size.height(), turn.size.width(), CV_8UC4);
    const auto turnInto = [&](cv::Mat &into) {
        cv::warpAffine(source, into, toSource, into.size(), cv::INTER_NEAREST | cv::WARP_INVERSE_MAP,
                       cv::BORDER_CONSTANT);
    };
    const int defaultThreads = cv::getNumThreads();
    cv::setNumThreads(1);
    cv::Mat oneThread(turned.size(), CV_8UC4);
    turnInto(oneThread);
    cv::setNumThreads(threads > 0 ? threads : defaultThreads);
    turnInto(turned);
    const auto words = [](const cv::Mat &image) { return reinterpret_cast<const std::uint32_t *>(image.data); };
    if (cv::norm(turned, oneThread, cv::NORM_INF) != 0 ||
        !bench::agreesWithNearestTurn(pixelsOf(words(turned), turn.size),
                                      pixelsOf(picture.data(), QSize(picture.width(), picture.height())),
                                      turn.toSource, bench::Sampling::WholeCoordinates)) {
        cv::setNumThreads(defaultThreads);
        state.SkipWithError("OpenCV's turn differs from its one-thread turn or the nearest-neighbour turn");
        return;
    }
    for (auto _ : state) {
        turnInto(turned);
        benchmark::DoNotOptimize(turned.data);
    }
    state.counters["threads"] = cv::getNumThreads();
    cv::setNumThreads(defaultThreads);
    state.SetItemsProcessed(state.iterations() * std::int64_t(picture.width()) * picture.height());
}

void BM_OpenCvWarpAffineOneThread(benchmark::State &state)
{
    openCvTurn(state, 1);
}
BENCHMARK(BM_OpenCvWarpAffineOneThread)->Arg(133)->Arg(1024)->Arg(4000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OpenCvWarpAffine(benchmark::State &state)
{
    openCvTurn(state, 0);
}
BENCHMARK(BM_OpenCvWarpAffine)->Arg(133)->Arg(1024)->Arg(4000)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
