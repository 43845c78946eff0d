// The batch's render drawn and written band by band, without the window,
// against the window's own render of the whole view written whole: the same
// bytes, whatever the angle, size, crop, background, piece height and
// number of workers.
#include "batch/BandedView.h"
#include "batch/FolderRender.h"
#include "batch/OnePictureRender.h"
#include "pictures/PathNames.h"
#include "pictures/TransparentFormats.h"
#include "raster/ImageConversion.h"
#include "raster/PngWriter.h"
#include "support/ExpectedView.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using drawing::ViewCrop;

// Colours that change along both directions, with black pixels of the
// picture's own on a diagonal and in its top-left corner, which must stay
// black (and opaque) whatever lies beside the turned picture.
raster::Raster picture(int width, int height)
{
    raster::Raster raster(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x + 2 * y) % 11 != 0 && (x > 2 || y > 2))
                raster.setPixel(x, y, raster::rgb(std::uint8_t(40 + x * 7), std::uint8_t(30 + y * 5), std::uint8_t(x ^ y)));
    return raster;
}

QByteArray wholeViewPng(const raster::Raster &source, std::int64_t angle, ViewCrop crop, std::uint32_t background,
                        int rowsPerPiece)
{
    const raster::Raster view = batch::renderedView(source, window::SourceBox::FitsPicture, angle, crop, background);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    const raster::PngChannels channels =
        background == raster::Transparent ? raster::PngChannels::RgbaWithTransparent : raster::PngChannels::Rgb;
    EXPECT_EQ(raster::writePng(view, buffer, 3, channels, rowsPerPiece), QString());
    return png;
}

QByteArray bandedPng(const raster::Raster &source, std::int64_t angle, ViewCrop crop, std::uint32_t background,
                     int rowsPerPiece, int workers)
{
    threads::WorkerPool pool(workers);
    const batch::BandedView banded(source, angle, crop, background);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_EQ(banded.writePng(buffer, pool, rowsPerPiece), std::nullopt);
    return png;
}

constexpr raster::Colour Teal = raster::rgb(0, 128, 128);

TEST(BandedViewTest, WritesTheBytesOfTheWholeViewWrittenWhole)
{
    const struct
    {
        const char *name;
        int width;
        int height;
        std::int64_t angle;
        ViewCrop crop;
        std::uint32_t background;
        // 0: as the PNG writer cuts it (here one piece).
        int rowsPerPiece;
        int workers;
    } cases[] = {
        {"upright, a row a piece", 60, 40, 0, ViewCrop::View, raster::Black, 1, 3},
        {"thirty degrees, odd sides", 61, 37, 30, ViewCrop::View, raster::Black, 7, 4},
        {"the turned picture's box", 80, 50, 30, ViewCrop::Picture, raster::Black, 16, 2},
        {"inside, on a colour", 80, 50, -46, ViewCrop::Inside, Teal, 5, 5},
        {"far past a turn, on a colour", 33, 90, 1234, ViewCrop::View, raster::White, 64, 3},
        {"transparent box", 50, 40, 30, ViewCrop::Picture, raster::Transparent, 9, 4},
        {"transparent view, one piece", 40, 30, 90, ViewCrop::View, raster::Transparent, 0, 1},
        {"more workers than pieces", 24, 18, 178, ViewCrop::View, raster::Black, 200, 8},
        {"one worker, many pieces", 45, 45, 44, ViewCrop::Picture, Teal, 3, 1},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const raster::Raster source = picture(row.width, row.height);
        const QByteArray whole = wholeViewPng(source, row.angle, row.crop, row.background, row.rowsPerPiece);
        const QByteArray banded = bandedPng(source, row.angle, row.crop, row.background, row.rowsPerPiece, row.workers);
        ASSERT_FALSE(whole.isEmpty());
        EXPECT_TRUE(banded == whole) << banded.size() << " bytes against " << whole.size();
        // And the file holds the render's pixels.
        const raster::Raster view =
            batch::renderedView(source, window::SourceBox::FitsPicture, row.angle, row.crop, row.background);
        const QImage read = QImage::fromData(banded, "PNG");
        ASSERT_EQ(read.size(), QSize(view.width(), view.height()));
        int wrong = 0;
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x) {
                const QRgb pixel = read.pixel(x, y);
                const std::uint32_t word = view.pixel(x, y);
                const QRgb expected = word == raster::Transparent
                                          ? qRgba(0, 0, 0, 0)
                                          : qRgba(raster::redOf(word), raster::greenOf(word), raster::blueOf(word), 255);
                wrong += pixel != expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Outside the turned picture transparent, and the picture's own black
// pixels black and opaque: a second route, the render's view on black,
// tells which is which.
TEST(BandedViewTest, TransparentLeavesThePicturesBlackOpaque)
{
    const raster::Raster source = picture(50, 40);
    const raster::Raster onBlack = batch::renderedView(source, window::SourceBox::FitsPicture, 30);
    const raster::Raster onTeal =
        batch::renderedView(source, window::SourceBox::FitsPicture, 30, ViewCrop::View, Teal);
    const QImage read = QImage::fromData(bandedPng(source, 30, ViewCrop::View, raster::Transparent, 6, 3), "PNG");
    ASSERT_EQ(read.size(), QSize(onBlack.width(), onBlack.height()));
    int transparent = 0;
    int opaqueBlack = 0;
    int wrong = 0;
    for (int y = 0; y < read.height(); ++y)
        for (int x = 0; x < read.width(); ++x) {
            const QRgb pixel = read.pixel(x, y);
            // Beside the picture: where a colour background shows.
            const bool beside = onTeal.pixel(x, y) == Teal && onBlack.pixel(x, y) == raster::Black;
            if (beside) {
                transparent += qAlpha(pixel) == 0;
                wrong += qAlpha(pixel) != 0;
                continue;
            }
            wrong += pixel != qRgba(raster::redOf(onBlack.pixel(x, y)), raster::greenOf(onBlack.pixel(x, y)),
                                    raster::blueOf(onBlack.pixel(x, y)), 255);
            opaqueBlack += pixel == qRgba(0, 0, 0, 255);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(transparent, 0);
    // The picture's black diagonal and corner, and the render's holes.
    EXPECT_GT(opaqueBlack, 20);
}

// A format that holds no alpha is refused before anything is drawn, naming
// those that can; one that holds it gets a transparent background.
TEST(BandedViewTest, TransparentIsRefusedForAFormatWithoutAlpha)
{
    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("in.png"));
    ASSERT_TRUE(raster::imageFromRaster(picture(30, 20)).save(input));
    EXPECT_EQ(pictures::transparencyProblem("bmp").left(48),
              QStringLiteral("BMP pictures hold no transparency; these formats"));
    EXPECT_TRUE(pictures::transparencyProblem("bmp").contains(QStringLiteral("PNG")));
    EXPECT_TRUE(pictures::transparencyProblem("png").isEmpty());
    for (const char *format : {"bmp", "jpg", "ppm"}) {
        SCOPED_TRACE(format);
        const QString output = folder.filePath(QStringLiteral("out.") + QLatin1String(format));
        batch::OnePictureRender render{30, output, pictures::picturePath(input)};
        render.background = raster::Transparent;
        EXPECT_EQ(batch::renderOnePicture(render), 2);
        EXPECT_FALSE(QFile::exists(output));
    }
    // And into a folder, before any picture is decoded.
    batch::FolderRender folderRender;
    folderRender.angle = 30;
    folderRender.folder = folder.path();
    folderRender.format = QStringLiteral("bmp");
    folderRender.background = raster::Transparent;
    folderRender.pictures = {pictures::picturePath(input)};
    EXPECT_EQ(batch::runFolderRender(folderRender), 2);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("in.bmp"))));
    // Rendered whole, the window's route, as a format whose writer takes no rows.
    for (const char *format : {"png", "tiff"}) {
        SCOPED_TRACE(format);
        if (!pictures::holdsTransparency(format))
            continue;
        const QString output = folder.filePath(QStringLiteral("out.") + QLatin1String(format));
        batch::OnePictureRender render{30, output, pictures::picturePath(input)};
        render.background = raster::Transparent;
        ASSERT_EQ(batch::renderOnePicture(render), 0);
        const QImage read(output);
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(qAlpha(read.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(read.pixel(read.width() / 2, read.height() / 2)), 255);
    }
}

} // namespace
