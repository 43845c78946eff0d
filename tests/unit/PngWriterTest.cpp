#include "raster/PngWriter.h"

#include <QBuffer>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Colours that change along both directions, with runs of black as a
// render leaves around the turned picture, so that both the filter and the
// run-length matches are at work across the bands' edges.
raster::Raster pattern(int width, int height)
{
    raster::Raster raster(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x + y) % 7 != 0)
                raster.setPixel(x, y, raster::rgb(std::uint8_t(x * 13 + y), std::uint8_t(y * 29), std::uint8_t(x ^ y)));
    return raster;
}

QStringList readerWarnings;

void keepWarning(QtMsgType, const QMessageLogContext &, const QString &message)
{
    readerWarnings << message;
}

// Read back by Qt's own PNG reader, pixel by pixel, without a warning from
// it: libpng reads on past a wrong checksum with only a warning.
void expectReadsBackAs(const QByteArray &png, const raster::Raster &raster)
{
    QImage image;
    readerWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    const bool loaded = image.loadFromData(png, "PNG");
    qInstallMessageHandler(previous);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(readerWarnings, QStringList());
    ASSERT_EQ(image.width(), raster.width());
    ASSERT_EQ(image.height(), raster.height());
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x) {
            const QRgb read = image.pixel(x, y);
            ASSERT_EQ(raster::rgb(std::uint8_t(qRed(read)), std::uint8_t(qGreen(read)), std::uint8_t(qBlue(read))),
                      raster.pixel(x, y))
                << "at " << x << ", " << y;
        }
}

// However many threads encode it, and however the rows fall into bands
// (fewer rows than a band, bands of unequal height, a band a thread), the
// file holds the picture.
TEST(PngWriterTest, ThePictureReadsBackOnAnyNumberOfThreads)
{
    const struct
    {
        int width;
        int height;
    } sizes[] = {{1, 1}, {3, 63}, {17, 64}, {40, 129}, {5, 200}, {2, 1030}};
    for (const auto size : sizes)
        for (const int threads : {1, 2, 3, 16}) {
            SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << " on " << threads << " threads");
            const raster::Raster raster = pattern(size.width, size.height);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            ASSERT_EQ(raster::writePng(raster, buffer, threads), QString());
            expectReadsBackAs(png, raster);
        }
}

TEST(PngWriterTest, AFailedWriteIsReported)
{
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_EQ(raster::writePng(pattern(4, 4), readOnly, 2), QStringLiteral("the file could not be written"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_EQ(raster::writePng(raster::Raster(), buffer), QStringLiteral("the picture is empty"));
}

} // namespace
