#include "batch/OnePictureRender.h"
#include "support/ExpectedView.h"
#include "support/MainWindowFixture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Formats that do not keep every colour of a view: their files are compared
// with the same format's encoding of the window's view instead.
const QSet<QByteArray> LossyFormats = {"jpeg", "jpg", "pbm", "pgm", "xbm", "wbmp", "webp", "jp2"};

// `image` written in `format` and read back.
QImage throughFormat(const QImage &image, const QByteArray &format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return QImage::fromData(bytes, format.constData());
}

// The file read strictly as `format`: a file in any other format fails.
QImage readAs(const QString &path, const QByteArray &format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

int differingPixels(const QImage &a, const QImage &b)
{
    int wrong = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            wrong += testsupport::colourAt(a, x, y) != testsupport::colourAt(b, x, y);
    return wrong;
}

// The batch render at 30 degrees, written in every format Qt writes here,
// against the shown window after 15 clicks of "L" and one of "Ren".
class BatchOutputFormatTest : public testsupport::MainWindowFixture
{
protected:
    QTemporaryDir folder;
};

TEST_F(BatchOutputFormatTest, EveryFormatHoldsTheView)
{
    clickSequence(std::string(15, 'L') + 'N');
    const QImage view = testsupport::imageOf(this->view());

    const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    ASSERT_TRUE(formats.contains("png"));
    ASSERT_TRUE(formats.contains("bmp"));
    for (const QByteArray &format : formats) {
        SCOPED_TRACE(format.toStdString());
        const QString path = folder.filePath(QStringLiteral("turned.") + QString::fromLatin1(format));
        batch::OnePictureRender batch;
        batch.angle = 30;
        batch.output = path;
        if (format == "icns") {
            // An Apple icon holds only squares of a power of two a side, and
            // the view is 173 pixels: refused rather than shrunk.
            EXPECT_EQ(batch::renderOnePicture(batch), 2);
            EXPECT_FALSE(QFileInfo::exists(path));
            continue;
        }
        ASSERT_EQ(batch::renderOnePicture(batch), 0);

        const QImage written = readAs(path, format);
        if (written.isNull() || written.size() != view.size()) {
            ADD_FAILURE() << "not a " << format.toStdString() << " file of the view's size";
            continue;
        }
        const QImage expected = LossyFormats.contains(format) ? throughFormat(view, format) : view;
        EXPECT_EQ(differingPixels(written, expected), 0) << "pixels differ";
    }
}

} // namespace
