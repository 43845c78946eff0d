// What a Qt developer would write instead: the benchmark picture turned by
// 30 degrees by Qt, nearest neighbour, into a fresh image each time and
// into one image used again and again. Each checks its result once against
// the nearest-neighbour turn, after a first turn that warms it up.
#include "BenchmarkPictures.h"
#include "OutputChecks.h"
#include "PeerGeometry.h"

#include "raster/ImageConversion.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <chrono>
#include <thread>

namespace {

constexpr double Degrees = 30;

bench::TurnedPixels pixelsOf(const QImage &image)
{
    return {reinterpret_cast<const std::uint32_t *>(image.constBits()), image.size(),
            image.bytesPerLine() / 4};
}

bool checked(benchmark::State &state, const QImage &turned, const QImage &source, const QTransform &toSource)
{
    if (bench::agreesWithNearestTurn(pixelsOf(turned), pixelsOf(source), toSource, bench::Sampling::PixelCentres))
        return true;
    state.SkipWithError("Qt's turn differs from the nearest-neighbour turn");
    return false;
}

void reportOn(benchmark::State &state, const QImage &source)
{
    state.SetItemsProcessed(state.iterations() * std::int64_t(source.width()) * source.height());
}

// QImage::transformed, which allocates its result every time.
void BM_QImageTransformed(benchmark::State &state)
{
    const QImage image = platform::imageFromRaster(bench::pictureOfWidth(int(state.range(0))));
    const QTransform turn = QTransform().rotate(-Degrees);
    const QImage first = image.transformed(turn, Qt::FastTransformation);
    const QTransform toSource = QImage::trueMatrix(turn, image.width(), image.height()).inverted();
    if (!checked(state, first, image, toSource))
        return;
    for (auto _ : state) {
        QImage turned = image.transformed(turn, Qt::FastTransformation);
        benchmark::DoNotOptimize(turned.constBits());
    }
    reportOn(state, image);
}
BENCHMARK(BM_QImageTransformed)->Arg(133)->Arg(1024)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Into one destination kept from turn to turn, as a view is kept: filled,
// then the picture drawn with QPainter through the turn, without smoothing.
void BM_QImageTransformedReused(benchmark::State &state)
{
    const QImage image = platform::imageFromRaster(bench::pictureOfWidth(int(state.range(0))));
    const bench::PeerTurn turn = bench::peerTurn(image.size(), Degrees);
    const QTransform toDestination = turn.toSource.inverted();
    QImage turned(turn.size, QImage::Format_RGB32);
    const auto turnInto = [&] {
        turned.fill(Qt::black);
        QPainter painter(&turned);
        painter.setTransform(toDestination);
        painter.drawImage(0, 0, image);
    };
    turnInto();
    if (!checked(state, turned, image, turn.toSource))
        return;
    for (auto _ : state) {
        turnInto();
        benchmark::DoNotOptimize(turned.constBits());
    }
    reportOn(state, image);
}
BENCHMARK(BM_QImageTransformedReused)->Arg(133)->Arg(1024)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The same turn as a Qt program's click would make it: after 5 ms with
// nothing to do, as BM_RenderClick waits before each click, so that the
// caches are as cold for it as for the render. Only the turn is timed.
void BM_QImageTransformedReusedAfterIdle(benchmark::State &state)
{
    const QImage image = platform::imageFromRaster(bench::pictureOfWidth(int(state.range(0))));
    const bench::PeerTurn turn = bench::peerTurn(image.size(), Degrees);
    const QTransform toDestination = turn.toSource.inverted();
    QImage turned(turn.size, QImage::Format_RGB32);
    const auto turnInto = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto start = std::chrono::steady_clock::now();
        turned.fill(Qt::black);
        QPainter painter(&turned);
        painter.setTransform(toDestination);
        painter.drawImage(0, 0, image);
        painter.end();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    turnInto();
    if (!checked(state, turned, image, turn.toSource))
        return;
    for (auto _ : state)
        state.SetIterationTime(turnInto());
    reportOn(state, image);
}
BENCHMARK(BM_QImageTransformedReusedAfterIdle)->Arg(133)->Arg(1024)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_QImageTransformedReusedAfterIdle)->Arg(4000)->Iterations(20)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace
