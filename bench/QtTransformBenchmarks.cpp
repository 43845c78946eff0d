// What a Qt developer would write instead: the benchmark picture turned by
// 30 degrees by Qt, nearest neighbour, into a fresh image each time and
// into one image used again and again. Each checks its result once against
// the nearest-neighbour turn, after a first turn that warms it up.
#include "BenchmarkPictures.h"
#include "ClickTiming.h"
#include "OutputChecks.h"
#include "PeerGeometry.h"

#include "raster/ImageConversion.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTransform>

namespace {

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
    const QImage image = raster::imageFromRaster(bench::pictureOfWidth(int(state.range(0))));
    const QTransform turn = QTransform().rotate(-bench::TurnDegrees);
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
class ReusedTurn
{
public:
    explicit ReusedTurn(int width)
        : m_image(raster::imageFromRaster(bench::pictureOfWidth(width)))
        , m_turn(bench::peerTurn(m_image.size(), bench::TurnDegrees))
        , m_toDestination(m_turn.toSource.inverted())
        , m_turned(m_turn.size, QImage::Format_RGB32)
    {
    }

    void turn()
    {
        m_turned.fill(Qt::black);
        QPainter painter(&m_turned);
        painter.setTransform(m_toDestination);
        painter.drawImage(0, 0, m_image);
    }

    // Turns once and checks the result.
    bool warmedUpAndChecked(benchmark::State &state)
    {
        turn();
        return checked(state, m_turned, m_image, m_turn.toSource);
    }

    const QImage &image() const { return m_image; }
    const QImage &turned() const { return m_turned; }

private:
    QImage m_image;
    bench::PeerTurn m_turn;
    QTransform m_toDestination;
    QImage m_turned;
};

void BM_QImageTransformedReused(benchmark::State &state)
{
    ReusedTurn turn(int(state.range(0)));
    if (!turn.warmedUpAndChecked(state))
        return;
    for (auto _ : state) {
        turn.turn();
        benchmark::DoNotOptimize(turn.turned().constBits());
    }
    reportOn(state, turn.image());
}
BENCHMARK(BM_QImageTransformedReused)->Arg(133)->Arg(1024)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The same turn as a Qt program's click would make it: after the same idle
// as BM_RenderClick waits before each click, so that the caches are as cold
// for it as for the render. Only the turn is timed.
void BM_QImageTransformedReusedAfterIdle(benchmark::State &state)
{
    ReusedTurn turn(int(state.range(0)));
    if (!turn.warmedUpAndChecked(state))
        return;
    bench::timeEachAfterIdle(state, [&] { turn.turn(); });
    reportOn(state, turn.image());
}
BENCHMARK(BM_QImageTransformedReusedAfterIdle)->Arg(133)->Arg(1024)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_QImageTransformedReusedAfterIdle)->Arg(4000)->Iterations(20)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace
