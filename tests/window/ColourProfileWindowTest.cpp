// A picture with an embedded colour profile is shown converted to sRGB
// whichever way it comes in, through the sandboxed decoder process: opened
// in the window, pasted, or rendered by the batch, and these agree exactly.
#include "support/ExpectedView.h"
#include "support/FolderFiles.h"
#include "support/ShownSession.h"

#include "batch/OnePictureRender.h"
#include "pictures/ColourManagedFiles.h"
#include "pictures/PathNames.h"
#include "platform/PictureBox.h"
#include "window/MainWindow.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The source box's picture, `size` pixels from its top-left corner.
QImage sourcePicture(const platform::PictureBox &sourceBox, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const auto colour = raster::Colour(sourceBox.Point(x, y));
            image.setPixel(x, y, qRgb(raster::redOf(colour), raster::greenOf(colour), raster::blueOf(colour)));
        }
    return image;
}

class ColourProfileWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shown.ready());
        const QByteArray profile = testpictures::profileAt(testpictures::AdobeRgbProfilePath);
        ASSERT_FALSE(profile.isEmpty()) << "no Adobe RGB profile (Debian's colord-data)";
        file = testpictures::withPngProfile(testsupport::pngOf(picture), profile);
        path = testsupport::writeFile(folder, QStringLiteral("adobe.png"), file);
    }

    const QImage picture = testpictures::widelyColouredPicture(120, 80);
    QByteArray file;
    QTemporaryDir folder;
    QString path;
    testsupport::ShownSession shown;
};

TEST_F(ColourProfileWindowTest, TheWindowThePasteAndTheBatchShowTheConvertedColours)
{
    QString problem;
    const QImage reference = testpictures::convertedByVips(file, QStringLiteral("png"), problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();

    ASSERT_TRUE(shown.session.open(path)) << shown.errors.join(QLatin1Char('\n')).toStdString();
    const QImage opened = sourcePicture(shown.controls().sourceBox, picture.size());
    const testpictures::ChannelDifference apart = testpictures::channelDifference(opened, reference);
    EXPECT_LE(apart.mean, 1.0);
    EXPECT_LE(apart.largest, 3);
    EXPECT_GT(testpictures::channelDifference(picture, reference).mean, 5.0) << "the profile would change little";

    // Turned to 30 degrees and rendered, as the batch renders it.
    for (int i = 0; i < 15; ++i)
        shown.press(QKeySequence(Qt::Key_Left));
    shown.press(QKeySequence(Qt::Key_Return));
    const raster::Raster windowRender = shown.controls().view.shown().raster();
    const QString output = folder.filePath(QStringLiteral("batch.png"));
    ASSERT_EQ(batch::renderOnePicture({30, output, pictures::picturePath(path)}), 0);
    const raster::Raster batchRender = testsupport::rasterOf(QImageReader(output).read());
    EXPECT_EQ(batchRender, windowRender) << testsupport::describeDifferences(batchRender, windowRender);

    testsupport::putOnClipboard(QStringLiteral("image/png"), file);
    shown.press(QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_TRUE(shown.errors.isEmpty()) << shown.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sourcePicture(shown.controls().sourceBox, picture.size()), opened) << "the pasted picture differs";
}

// A damaged profile is ignored in the decoder process too: the picture
// opens without a message, as it would without the profile.
TEST_F(ColourProfileWindowTest, APictureWithADamagedProfileOpensAsStored)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPEG"));
    const QByteArray cutShort = testpictures::profileAt(testpictures::AdobeRgbProfilePath).left(200);
    const QByteArray withCutShort = testpictures::withJpegProfile(jpeg, cutShort);
    const QString damagedPath = testsupport::writeFile(folder, QStringLiteral("damaged.jpg"), withCutShort);

    ASSERT_TRUE(shown.session.open(damagedPath)) << shown.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown.errors.isEmpty()) << shown.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sourcePicture(shown.controls().sourceBox, picture.size()),
              QImage::fromData(jpeg).convertToFormat(QImage::Format_RGB32));
}

} // namespace
