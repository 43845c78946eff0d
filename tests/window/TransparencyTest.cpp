// A picture whose left half is red at alpha 0 and right half opaque grey:
// the source box and the batch's view show the box's back colour where
// the picture is transparent, never the red it hides.
#include "batch/OnePictureRender.h"
#include "decoder/DecoderProcess.h"
#include "formats/PictureDecoder.h"
#include "messages/FailureReason.h"
#include "pictures/PathNames.h"
#include "platform/PictureBox.h"
#include "support/ExpectedView.h"
#include "window/MainWindow.h"

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr raster::Colour Grey = raster::rgb(128, 128, 128);

class TransparencyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QImage image(40, 30, QImage::Format_ARGB32);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                image.setPixel(x, y, x < 20 ? qRgba(255, 0, 0, 0) : qRgba(128, 128, 128, 255));
        ASSERT_TRUE(image.save(path, "PNG"));
        ASSERT_EQ(QImage(path).pixel(0, 0), qRgba(255, 0, 0, 0)) << "the file does not hide red";
    }

    // The picture as it should look: the background, then grey.
    static raster::Raster expectedPicture()
    {
        raster::Raster picture(40, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                picture.row(y)[x] = x < 20 ? formats::TransparencyBackground : Grey;
        return picture;
    }

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("hidden.png"));
};

TEST_F(TransparencyTest, TheSourceBoxShowsItsOwnBackColourThrough)
{
    const formats::DecodedPicture loaded = decoder::decodeInChild(pictures::picturePath(path));
    ASSERT_TRUE(loaded.picture) << messages::failureReason(loaded.failure).toStdString();
    window::MainWindow window(*loaded.picture, window::SourceBox::AsDefined);
    window.load();
    const platform::PictureBox &sourceBox = window.controls().sourceBox;
    // Beyond the picture lies the box's own back colour.
    const std::int32_t boxColour = sourceBox.Point(100, 90);
    EXPECT_EQ(boxColour, std::int32_t(formats::TransparencyBackground));
    int wrong = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            wrong += sourceBox.Point(x, y) != (x < 20 ? boxColour : std::int32_t(Grey));
    EXPECT_EQ(wrong, 0);
}

TEST_F(TransparencyTest, TheBatchRendersTheBackgroundNotTheHiddenColour)
{
    const QString output = folder.filePath(QStringLiteral("out.png"));
    ASSERT_EQ(batch::renderOnePicture({30, output, pictures::picturePath(path)}), 0);
    const raster::Raster written = testsupport::rasterOf(QImageReader(output).read());
    const raster::Raster expected = batch::renderedView(expectedPicture(), window::SourceBox::FitsPicture, 30);
    EXPECT_EQ(written, expected) << testsupport::describeDifferences(written, expected);
    int red = 0;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x)
            red += written.pixel(x, y) == raster::rgb(255, 0, 0);
    EXPECT_EQ(red, 0);
}

} // namespace
