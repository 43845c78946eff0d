// The decoder turns a picture upright by its EXIF orientation: each of the
// eight, applied to the picture stored the other way round, gives the
// upright picture back.
#include "decoder/DecoderProcess.h"
#include "hostile/HostileFiles.h"
#include "hostile/OtherFormatFiles.h"
#include "messages/FailureReason.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

// The upright picture: 3 x 2 flat blocks of 8 x 8 in six greys, so that a
// grey JPEG at full quality holds each exactly and every turn or mirror
// shows.
constexpr int Block = 8;
constexpr int UprightWidth = 3 * Block;
constexpr int UprightHeight = 2 * Block;

int greyAt(int x, int y)
{
    return 30 + 40 * (y / Block * 3 + x / Block);
}

// Where the stored pixel (sx, sy) is shown, by the orientation's rows and
// columns: "right-top" says the stored top row runs down the right side and
// the stored left column along the top.
using Placement = std::function<QPoint(int sx, int sy)>;

struct OrientationCase
{
    const char *name;
    int tag;
    bool quarterTurn; // stored with its width and height swapped
    Placement shownAt;

    friend void PrintTo(const OrientationCase &value, std::ostream *out) { *out << value.name; }
};

const int W = UprightWidth;
const int H = UprightHeight;
const OrientationCase Orientations[] = {
    {"TopLeft", 1, false, [](int sx, int sy) { return QPoint(sx, sy); }},
    {"TopRight", 2, false, [](int sx, int sy) { return QPoint(W - 1 - sx, sy); }},
    {"BottomRight", 3, false, [](int sx, int sy) { return QPoint(W - 1 - sx, H - 1 - sy); }},
    {"BottomLeft", 4, false, [](int sx, int sy) { return QPoint(sx, H - 1 - sy); }},
    {"LeftTop", 5, true, [](int sx, int sy) { return QPoint(sy, sx); }},
    {"RightTop", 6, true, [](int sx, int sy) { return QPoint(W - 1 - sy, sx); }},
    {"RightBottom", 7, true, [](int sx, int sy) { return QPoint(W - 1 - sy, H - 1 - sx); }},
    {"LeftBottom", 8, true, [](int sx, int sy) { return QPoint(sy, H - 1 - sx); }},
};

// The upright picture as it is stored for `orientation`.
QImage stored(const OrientationCase &orientation)
{
    QImage image(orientation.quarterTurn ? QSize(H, W) : QSize(W, H), QImage::Format_Grayscale8);
    for (int sy = 0; sy < image.height(); ++sy) {
        for (int sx = 0; sx < image.width(); ++sx) {
            const QPoint shown = orientation.shownAt(sx, sy);
            image.scanLine(sy)[sx] = uchar(greyAt(shown.x(), shown.y()));
        }
    }
    return image;
}

QByteArray greyJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

class ExifOrientationTest : public ::testing::TestWithParam<OrientationCase>
{
};

// Whether `decoded` is the upright picture, W x H, every pixel its grey.
void expectUpright(const formats::DecodedPicture &decoded)
{
    ASSERT_TRUE(decoded.picture) << messages::failureReason(decoded.failure).toStdString();
    const raster::Raster &picture = *decoded.picture;
    ASSERT_EQ(QSize(picture.width(), picture.height()), QSize(W, H));
    int wrong = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const auto grey = std::uint8_t(greyAt(x, y));
            wrong += picture.pixel(x, y) != raster::rgb(grey, grey, grey);
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels not upright";
}

TEST_P(ExifOrientationTest, ThePictureComesOutUpright)
{
    const OrientationCase &orientation = GetParam();
    const formats::DecodedPicture decoded = decoder::decodeInChild(hostile::withExifOrientation(greyJpeg(stored(orientation)), orientation.tag));
    expectUpright(decoded);
}

INSTANTIATE_TEST_SUITE_P(Table, ExifOrientationTest, ::testing::ValuesIn(Orientations),
                         [](const auto &info) { return std::string(info.param.name); });

// The same table for the formats whose Qt reader ignores the orientation:
// PNG's eXIf chunk and WebP's EXIF chunk, both lossless.
QByteArray losslessOf(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(100);
    EXPECT_TRUE(writer.write(image.convertToFormat(QImage::Format_RGB32))) << writer.errorString().toStdString();
    return bytes;
}

struct OtherFormatCase
{
    const char *format;
    QByteArray (*withOrientation)(const QByteArray &, int);
};

const OtherFormatCase OtherFormats[] = {
    {"png", hostile::withPngExifOrientation},
    {"webp", hostile::withWebpExifOrientation},
};

class OtherFormatsExifOrientationTest : public ::testing::TestWithParam<std::tuple<OtherFormatCase, OrientationCase>>
{
};

TEST_P(OtherFormatsExifOrientationTest, ThePictureComesOutUpright)
{
    const auto &[format, orientation] = GetParam();
    if (!QImageWriter::supportedImageFormats().contains(format.format))
        GTEST_SKIP() << format.format << " is not installed";
    const QByteArray file = format.withOrientation(losslessOf(stored(orientation), format.format), orientation.tag);
    const formats::DecodedPicture decoded = decoder::decodeInChild(file);
    expectUpright(decoded);
}

INSTANTIATE_TEST_SUITE_P(Table, OtherFormatsExifOrientationTest,
                         ::testing::Combine(::testing::ValuesIn(OtherFormats), ::testing::ValuesIn(Orientations)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).format) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
