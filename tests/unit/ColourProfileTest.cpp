// A picture's embedded ICC profile converts its colours to sRGB as it is
// decoded, in agreement with libvips's and ImageMagick's colour-managed
// conversions (Little CMS): within 1/255 on average and 3/255 at most per
// channel. Pictures without one, and PNGs' gAMA, cHRM and sRGB chunks, leave
// the pixels exactly as they are; a profile that cannot be used is ignored
// and the picture shown as it is.
#include "formats/PictureDecoder.h"
#include "hostile/HostileFiles.h"
#include "hostile/PictureBytes.h"
#include "hostile/TiffFiles.h"
#include "messages/FailureReason.h"
#include "pictures/ColourManagedFiles.h"
#include "raster/ImageConversion.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using testpictures::channelDifference;
using testpictures::withJpegProfile;
using testpictures::withPngChunk;
using testpictures::withPngProfile;

// How far from the reference each red, green and blue value may lie, in
// 8-bit steps: on average, and at most.
constexpr double MeanBound = 1.0;
constexpr int LargestBound = 3;

QImage decodedImage(const QByteArray &file)
{
    const formats::DecodedPicture decoded = formats::decodePicture(file);
    EXPECT_TRUE(decoded.picture) << messages::failureReason(decoded.failure).toStdString();
    return decoded.picture ? raster::imageFromRaster(*decoded.picture) : QImage();
}

// Whether `a` and `b` have the same size and pixels, alpha left out.
::testing::AssertionResult samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes differ";
    const testpictures::ChannelDifference apart = channelDifference(a, b);
    if (apart.largest != 0)
        return ::testing::AssertionFailure() << "pixels differ, by " << apart.largest << " at most, " << apart.mean
                                             << " on average";
    return ::testing::AssertionSuccess();
}

// `image` written as `format` by Qt, with `profile` embedded (none if empty).
QByteArray written(QImage image, const char *format, const QByteArray &profile = {})
{
    if (!profile.isEmpty())
        image.setColorSpace(QColorSpace::fromIccProfile(profile));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(100);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

class ColourProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(adobeRgb.isEmpty())
            << "no Adobe RGB profile at " << testpictures::AdobeRgbProfilePath.toStdString()
            << " (Debian's colord-data: scripts/install-dependencies --test)";
        ASSERT_TRUE(QColorSpace::fromIccProfile(adobeRgb).isValid());
    }

    // Checks that `file`'s decode agrees with `reference`, and that the
    // conversion changed the picture's colours well beyond the bounds.
    static void expectConverted(const QByteArray &file, const QImage &reference, const QImage &unconverted)
    {
        ASSERT_FALSE(reference.isNull());
        const testpictures::ChannelDifference apart = channelDifference(decodedImage(file), reference);
        EXPECT_LE(apart.mean, MeanBound);
        EXPECT_LE(apart.largest, LargestBound);
        EXPECT_GT(channelDifference(unconverted, reference).mean, 5.0) << "the profile would change little";
    }

    const QByteArray adobeRgb = testpictures::profileAt(testpictures::AdobeRgbProfilePath);
    const QImage picture = testpictures::widelyColouredPicture(96, 64);
};

struct FormatCase
{
    const char *name;
    const char *format;
    // The file of `picture` with `profile` embedded.
    std::function<QByteArray(const QImage &picture, const QByteArray &profile)> file;
};

const FormatCase AdobeRgbFiles[] = {
    {"png_iccp", "png", [](const QImage &p, const QByteArray &icc) { return withPngProfile(written(p, "png"), icc); }},
    {"png_palette_iccp", "png",
     [](const QImage &p, const QByteArray &icc) {
         return withPngProfile(written(p.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither), "png"), icc);
     }},
    {"jpeg_app2", "jpg",
     [](const QImage &p, const QByteArray &icc) { return withJpegProfile(written(p, "jpeg"), icc); }},
    {"tiff", "tif", [](const QImage &p, const QByteArray &icc) { return written(p, "tiff", icc); }},
    {"webp", "webp", [](const QImage &p, const QByteArray &icc) { return written(p, "webp", icc); }},
    // Tiles, which libtiff decodes rather than Qt.
    {"tiff_tiled", "tif",
     [](const QImage &p, const QByteArray &icc) {
         hostile::TiffLayout layout;
         layout.tileSide = 16;
         layout.iccProfile = icc;
         return hostile::libtiffWritten(p, layout);
     }},
};

TEST_F(ColourProfileTest, AdobeRgbAgreesWithVipsInEachFormat)
{
    for (const FormatCase &row : AdobeRgbFiles) {
        SCOPED_TRACE(row.name);
        const QByteArray file = row.file(picture, adobeRgb);
        // Qt reads no tiled TIFF: its pixels are the picture's own.
        const QImage asStored = QImage::fromData(file);
        ASSERT_TRUE(asStored.isNull() || asStored.colorSpace().isValid()) << "the profile was not embedded";
        QString problem;
        const QImage reference = testpictures::convertedByVips(file, QString::fromLatin1(row.format), problem);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        expectConverted(file, reference, (asStored.isNull() ? picture : asStored).convertToFormat(QImage::Format_RGB32));
    }
}

// Each transparent pixel's colour is converted before it is composited
// over the background, which is sRGB already.
TEST_F(ColourProfileTest, TransparentPixelsAreConvertedBeforeCompositing)
{
    QImage translucent = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, (translucent.pixel(x, y) & 0xFFFFFF) | QRgb(x * 255 / 95) << 24);
    const QByteArray file = withPngProfile(written(translucent, "png"), adobeRgb);
    QString problem;
    QImage reference = testpictures::convertedByVips(file, QStringLiteral("png"), problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_TRUE(reference.hasAlphaChannel());
    reference = reference.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const raster::Colour shown = raster::over(reference.pixel(x, y), formats::TransparencyBackground);
            reference.setPixel(x, y, qRgb(raster::redOf(shown), raster::greenOf(shown), raster::blueOf(shown)));
        }
    const testpictures::ChannelDifference apart = channelDifference(decodedImage(file), reference);
    EXPECT_LE(apart.mean, MeanBound);
    EXPECT_LE(apart.largest, LargestBound);
}

// Whether every pixel of `image` is grey, its channels at most 1 apart (the
// white point's adaptation from D50 rounds one way or the other).
bool allGrey(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const auto [least, most] = std::minmax({qRed(pixel), qGreen(pixel), qBlue(pixel)});
            if (most - least > 1)
                return false;
        }
    return true;
}

// A greyscale picture with a greyscale profile (here of linear light) is
// converted as ImageMagick converts it, and stays grey. (libvips's 8-bit
// path strays up to 9/255 near black, where it gives 6 for a linear 1/255
// that sRGB encodes as 13.)
TEST_F(ColourProfileTest, GreyscaleWithAGreyProfileAgreesWithImageMagick)
{
    const QByteArray linearGrey = testpictures::profileAt(testpictures::LinearGreyProfilePath);
    ASSERT_FALSE(linearGrey.isEmpty()) << "no grey profile at " << testpictures::LinearGreyProfilePath.toStdString()
                                       << " (Debian's icc-profiles-free: scripts/install-dependencies --test)";
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const struct
    {
        const char *name;
        const char *extension;
        QByteArray file;
    } rows[] = {
        {"png_iccp", "png", withPngProfile(written(grey, "png"), linearGrey)},
        {"jpeg_app2", "jpg", withJpegProfile(written(grey, "jpeg"), linearGrey)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(QImage::fromData(row.file).isGrayscale());
        QString problem;
        const QImage reference =
            testpictures::convertedByImageMagick(row.file, QString::fromLatin1(row.extension), problem);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        expectConverted(row.file, reference, QImage::fromData(row.file));
        EXPECT_TRUE(allGrey(decodedImage(row.file)));
    }
}

// 16 bits a channel are converted at 16 bits, against ImageMagick (libvips's
// 16-bit path interpolates a coarse table, up to 19/255 off near black).
TEST_F(ColourProfileTest, SixteenBitPngAgreesWithImageMagick)
{
    const QImage deep = picture.convertToFormat(QImage::Format_RGBX64);
    const QByteArray file = withPngProfile(written(deep, "png"), adobeRgb);
    ASSERT_EQ(QImage::fromData(file).depth(), 64) << "the PNG is not 16-bit";
    QString problem;
    const QImage reference = testpictures::convertedByImageMagick(file, QStringLiteral("png"), problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    expectConverted(file, reference, picture);
}

// A photograph turned upright by its EXIF orientation keeps its profile.
TEST_F(ColourProfileTest, AnUprightTurnedJpegIsConvertedToo)
{
    const QByteArray stored = withJpegProfile(written(picture, "jpeg"), adobeRgb);
    QString problem;
    const QImage reference = testpictures::convertedByVips(stored, QStringLiteral("jpg"), problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    // Orientation 3: turned half round.
    const QByteArray turned = hostile::withExifOrientation(stored, 3);
    expectConverted(turned, reference.mirrored(true, true), picture.mirrored(true, true));
}

// A PNG's gAMA, cHRM and sRGB chunks stay ignored, as every picture without
// an ICC profile is: its pixels are exactly those stored.
TEST_F(ColourProfileTest, WithoutAnIccProfileThePixelsStayExactlyAsStored)
{
    const QByteArray png = written(picture, "png");
    QByteArray adobePrimaries;
    for (const quint32 value : {31270, 32900, 64000, 33000, 21000, 71000, 15000, 6000})
        adobePrimaries += hostile::be32(value);
    const struct
    {
        const char *name;
        QByteArray file;
    } rows[] = {
        {"no chunk", png},
        {"gAMA of 1.0", withPngChunk(png, "gAMA", hostile::be32(100000))},
        {"gAMA and cHRM", withPngChunk(withPngChunk(png, "cHRM", adobePrimaries), "gAMA", hostile::be32(45455))},
        {"sRGB", withPngChunk(png, "sRGB", QByteArray(1, '\0'))},
    };
    const QImage stored = picture.convertToFormat(QImage::Format_RGB32);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(samePixels(decodedImage(row.file), stored));
    }
    const QByteArray jpeg = written(picture, "jpeg");
    EXPECT_TRUE(samePixels(decodedImage(jpeg), QImage::fromData(jpeg)));
}

// A profile that cannot be used is ignored: the picture is shown, exactly as
// it would be without the profile.
TEST_F(ColourProfileTest, AnUnusableProfileIsIgnoredAndThePictureShown)
{
    QByteArray tagBeyondItsEnd = adobeRgb;
    // The first tag's offset, after the 128-byte header, the tag count and
    // the tag's signature.
    tagBeyondItsEnd.replace(128 + 4 + 4, 4, hostile::be32(0x7FFFFFFF));
    QByteArray cmyk = adobeRgb;
    cmyk.replace(16, 4, "CMYK");
    const struct
    {
        const char *name;
        QByteArray profile;
    } rows[] = {
        {"cut short", adobeRgb.left(200)},
        {"not a profile", QByteArray(256, 'x')},
        {"a tag beyond its end", tagBeyondItsEnd},
        {"said to be CMYK", cmyk},
    };
    const QByteArray png = written(picture, "png");
    const QByteArray jpeg = written(picture, "jpeg");
    const QImage pngAsStored = picture.convertToFormat(QImage::Format_RGB32);
    const QImage jpegAsStored = decodedImage(jpeg);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(samePixels(decodedImage(withPngProfile(png, row.profile)), pngAsStored));
        EXPECT_TRUE(samePixels(decodedImage(withJpegProfile(jpeg, row.profile)), jpegAsStored));
    }
    {
        SCOPED_TRACE("an iCCP chunk that does not inflate");
        const QByteArray notZlib = withPngChunk(png, "iCCP", QByteArray("colours\0\0not zlib", 17));
        EXPECT_TRUE(samePixels(decodedImage(notZlib), pngAsStored));
    }
    {
        // Inflated no further than libpng's 8 MB.
        SCOPED_TRACE("an iCCP chunk that inflates to 16 MB");
        EXPECT_TRUE(samePixels(decodedImage(withPngProfile(png, QByteArray(16 << 20, '\0'))), pngAsStored));
    }
}

} // namespace
