#include "formats/ColourProfile.h"
#include "formats/PictureDecoder.h"
#include "raster/ImageConversion.h"
#include "formats/ReadOnceDevice.h"
#include "pictures/ColourManagedFiles.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QByteArray counting(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 4096);
    return bytes;
}

// Read through in pieces of awkward sizes, every byte comes out as it was;
// a seek back into what was given back fails rather than give zeros, and
// one into what is kept works.
TEST(ReadOnceDeviceTest, ReadsEveryByteAndRefusesToSeekBackIntoWhatWentBack)
{
    const qsizetype size = qsizetype(24) << 20;
    QByteArray bytes = counting(size);
    const QByteArray expected = counting(size);
    formats::ReadOnceDevice device(bytes);
    QByteArray read;
    while (!device.atEnd())
        read += device.read(70001);
    EXPECT_TRUE(read == expected);
    EXPECT_FALSE(device.seek(0));
    EXPECT_FALSE(device.seek(size / 2));
    ASSERT_TRUE(device.seek(size - 1000));
    EXPECT_TRUE(device.read(1000) == expected.right(1000));
}

// A PNG decoded while its bytes go gives the pixels of one decoded from
// bytes that are kept, its colour profile (before its pixels) converted
// alike.
TEST(ReadOnceDeviceTest, APngDecodedAsItsBytesGoIsTheSamePicture)
{
    const QByteArray profile = testpictures::profileAt(testpictures::AdobeRgbProfilePath);
    ASSERT_FALSE(profile.isEmpty()) << "no Adobe RGB profile (Debian's colord-data)";
    QImage image(2000, 1500, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) & 255, (x ^ y) & 255, (x * y) & 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG", 100));
    ASSERT_GT(png.size(), 6 << 20) << "too small to give anything back";
    for (const QByteArray &file : {png, testpictures::withPngProfile(png, profile)}) {
        const formats::DecodedPicture kept = formats::decodePicture(file);
        QByteArray own(file.constData(), file.size());
        const formats::DecodedPicture givenBack =
            formats::decodePicture(own, {}, formats::InputMemory::GivenBackAsRead);
        ASSERT_TRUE(kept.picture && givenBack.picture);
        EXPECT_TRUE(*kept.picture == *givenBack.picture);
        // And the reader's own picture, converted by its profile.
        const QImage read = QImage::fromData(file, "PNG");
        EXPECT_TRUE(*givenBack.picture == raster::rasterOver(read, formats::TransparencyBackground,
                                                             formats::transformToSrgb(read, file, "png")));
    }
}

} // namespace
