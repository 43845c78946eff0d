// ICO and CUR outputs hold at most 256 x 256 pixels: a picture of that
// size is written whole, one pixel more either way is refused before
// anything is written.
#include "pictures/PictureOutput.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
            const platform::Raster picture(row.width, row.height, platform::rgb(10, 200, 30));
            const QString problem = app::writePictureOutput(picture, path);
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
