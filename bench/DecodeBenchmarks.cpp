// What decoding a picture file in the decoder process costs, against
// decoding the same bytes in this process (the strict decode both run): for
// the built-in picture (a 133 x 100 BMP) and for a 4096 x 4096 PNG.
#include "decoder/DecoderProcess.h"
#include "formats/PictureDecoder.h"
#include "messages/FailureReason.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>

namespace {

// The file's bytes for picture `side` (0 for the built-in one).
QByteArray pictureFile(int side)
{
    if (side == 0) {
        QFile builtIn(QStringLiteral(":/source.bmp"));
        builtIn.open(QIODevice::ReadOnly);
        return builtIn.readAll();
    }
    // A smooth picture, as photographs are, so the PNG is of a usual size.
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgb(x / 16 % 256, y / 16 % 256, int(128 + 127 * std::sin((x + y) / 300.0))));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void BM_DecodeInProcess(benchmark::State &state)
{
    const QByteArray bytes = pictureFile(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(formats::decodePicture(bytes));
}
BENCHMARK(BM_DecodeInProcess)->Arg(0)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_DecodeInChild(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(pictureFile(int(state.range(0))));
    file.close();
    for (auto _ : state) {
        const formats::DecodedPicture decoded = decoder::decodeInChild(path.toStdString());
        if (!decoded.picture)
            state.SkipWithError(messages::failureReason(decoded.failure).toLocal8Bit().constData());
    }
}
BENCHMARK(BM_DecodeInChild)->Arg(0)->Arg(4096)->Unit(benchmark::kMillisecond);

} // namespace
