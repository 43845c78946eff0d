// Icon outputs hold only the sizes their format holds: ICO and CUR at most
// 256 x 256 pixels, ICNS squares of a power of two; a picture of such a size
// is written whole, any other is refused before anything is written.
#include "messages/FailureReason.h"
#include "pictures/PictureOutput.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The terminal's reason a picture could not be written for; empty when it
// was written.
QString writtenTo(const raster::Raster &picture, const QString &path)
{
    const std::optional<messages::Failure> failure = pictures::writePictureOutput(picture, path);
    return failure ? messages::failureReason(*failure) : QString();
}

TEST(IconOutputTest, AtMost256By256PixelsInEitherDirection)
{
    const struct
    {
        int width;
        int height;
        bool written;
    } table[] = {
        {256, 256, true},
        {1, 256, true},
        {257, 257, false},
        {257, 256, false},
        {256, 257, false},
    };
    for (const char *format : {"ico", "cur"}) {
        for (const auto &row : table) {
            SCOPED_TRACE(testing::Message() << format << ' ' << row.width << " x " << row.height);
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("out.") + QLatin1String(format));
            const raster::Raster picture(row.width, row.height, raster::rgb(10, 200, 30));
            const QString problem = writtenTo(picture, path);
            if (row.written) {
                EXPECT_EQ(problem.toStdString(), "");
                // Read back by Qt's own reader: unshrunk, in its colour.
                const QImage image = QImageReader(path).read();
                EXPECT_EQ(image.size(), QSize(row.width, row.height));
                EXPECT_EQ(image.pixel(row.width - 1, row.height - 1), qRgb(10, 200, 30));
            } else {
                EXPECT_EQ(problem.toStdString(),
                          QStringLiteral("an %1 picture holds at most 256 x 256 pixels, and this one is %2 x %3")
                              .arg(QString::fromLatin1(format).toUpper())
                              .arg(row.width)
                              .arg(row.height)
                              .toStdString());
                EXPECT_FALSE(QFile::exists(path));
            }
        }
    }
}

} // namespace

// An Apple icon holds squares of a power of two from 16 to 1024 a side,
// where Qt's writer would shrink anything else; written only where Qt's
// writer for it is installed (qt6-image-formats-plugins).
TEST(IconOutputTest, IcnsOnlyInTheSidesItHolds)
{
    if (!QImageWriter::supportedImageFormats().contains("icns"))
        GTEST_SKIP() << "Qt writes no ICNS here";
    const struct
    {
        int width;
        int height;
        bool written;
    } table[] = {{16, 16, true}, {128, 128, true}, {1024, 1024, true}, {8, 8, false},
                 {129, 129, false}, {128, 64, false}, {2048, 2048, false}};
    for (const auto &row : table) {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("out.icns"));
        const QString problem = writtenTo(raster::Raster(row.width, row.height, raster::rgb(10, 200, 30)), path);
        if (row.written) {
            EXPECT_EQ(problem.toStdString(), "");
            EXPECT_EQ(QImageReader(path).read().size(), QSize(row.width, row.height));
        } else {
            EXPECT_NE(problem.indexOf(QStringLiteral("an ICNS picture is a square")), -1) << problem.toStdString();
            EXPECT_FALSE(QFile::exists(path));
        }
    }
}
