// Camera-sized pictures through the built program's batch render, against
// the render's writes made one after another. The views are up to 10,006
// pixels square, so rows are compared by checksum rather than kept twice.
#include "ProgramEnvironment.h"

#include "drawing/TurnGeometry.h"
#include "platform/FormDefinition.h"
#include "platform/PictureBoxImages.h"
#include "support/OneAfterAnother.h"

#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace {

struct LargeCase
{
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores; hence "Minus134" for -134.
    const char *name;
    QSize picture;
    std::int64_t angle;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const LargeCase &value, std::ostream *out) { *out << value.name; }
};

// Colours that tell every pixel from its neighbours and every 256-pixel
// tile from the others.
raster::Colour patternAt(int x, int y)
{
    // Red and green repeat every 256 pixels, and blue shifts from tile to tile: (300, 520) gives
    // red 44, green 8 and blue 1 * 7 + 2 * 13 = 33.
    return raster::rgb(std::uint8_t(x), std::uint8_t(y), std::uint8_t((x >> 8) * 7 + (y >> 8) * 13));
}

// The picture as an uncompressed BMP, quick to write and to decode.
QString writePicture(const QTemporaryDir &folder, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // Format_RGB32 stores one 32-bit QRgb per pixel, which is what makes this cast fit.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const raster::Colour colour = patternAt(x, y);
            line[x] = qRgb(raster::redOf(colour), raster::greenOf(colour), raster::blueOf(colour));
        }
    }
    const QString path = folder.filePath(QStringLiteral("photo-%1x%2.bmp").arg(size.width()).arg(size.height()));
    QImageWriter writer(path, "bmp");
    // An ASSERT cannot be used in a function that returns a value, so a failed write is recorded
    // and the path still returned.
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return path;
}

// A checksum of each row's colours.
using RowSums = std::vector<QByteArray>;

RowSums rowSums(const raster::Raster &raster)
{
    RowSums sums;
    // The raw bytes of the colours are hashed, so the other overload has to build the same
    // raster::Colour values for its sums to compare equal.
    for (int y = 0; y < raster.height(); ++y)
        sums.push_back(QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char *>(raster.row(y)), raster.width() * qsizetype(sizeof(raster::Colour))),
            QCryptographicHash::Sha1));
    return sums;
}

RowSums rowSums(const QImage &written)
{
    // One row's buffer, overwritten for each row: QRgb pixels are repacked as raster::Colour
    // before hashing, and their alpha is dropped.
    std::vector<raster::Colour> row(std::size_t(written.width()));
    RowSums sums;
    for (int y = 0; y < written.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(written.constScanLine(y));
        for (int x = 0; x < written.width(); ++x)
            row[std::size_t(x)] = raster::rgb(std::uint8_t(qRed(line[x])), std::uint8_t(qGreen(line[x])),
                                                std::uint8_t(qBlue(line[x])));
        sums.push_back(QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char *>(row.data()), qsizetype(row.size() * sizeof(raster::Colour))),
            QCryptographicHash::Sha1));
    }
    return sums;
}

// The render of `picture` at `angle`, one write after another, into the view
// the window gives it: a square as large as the source box's diagonal, its
// 2-pixel border included.
RowSums expectedRows(const raster::Raster &picture, std::int64_t angle, int &side)
{
    platform::PictureBoxImages sourceBox(picture.width(), picture.height(), platform::DefaultBackColor);
    sourceBox.setPicture(picture);
    // The 4 is the 2-pixel border on both sides. For 6000 x 4000 the box is 6004 x 4004, its
    // diagonal about 7216.65, and the side 7217.
    const float outerWidth = float(picture.width() + 4);
    const float outerHeight = float(picture.height() + 4);
    side = int(std::nearbyint(std::sqrt(double(outerHeight * outerHeight + outerWidth * outerWidth))));
    drawing::ViewState state;
    // The halves are the picture's own, without the border: 3000 for a width of 6000.
    state.halfWidth = float(picture.width()) / 2.0f;
    state.halfHeight = float(picture.height()) / 2.0f;
    state.angle = angle;
    // The halves and the angle have to be in the state before the geometry is computed from it,
    // and the geometry before the render uses it.
    drawing::computeTurnGeometry(state, QSize(side, side));
    return rowSums(testsupport::renderOneWriteAfterAnother(state, sourceBox, QSize(side, side)));
}

class LargeBatchTest : public ::testing::TestWithParam<LargeCase>
{
protected:
    // The written view is larger than Qt reads by default.
    static void SetUpTestSuite() { QImageReader::setAllocationLimit(0); }

    // GoogleTest makes a new fixture for each case, so each has its own folder, deleted with its
    // large pictures when the case ends.
    QTemporaryDir folder;
};

TEST_P(LargeBatchTest, WritesTheRenderMadeOneWriteAfterAnother)
{
    const LargeCase &row = GetParam();
    const QString input = writePicture(folder, row.picture);
    const QString output = folder.filePath(QStringLiteral("turned.bmp"));
    QProcess program;
    program.setProcessEnvironment(e2e::programEnvironment(e2e::Display::None, folder.path()));
    program.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE),
                  {QStringLiteral("--angle"), QString::number(row.angle), QStringLiteral("--output"), output, input});
    // waitForFinished gives up after 30 seconds by default, so these large renders are given two
    // minutes.
    ASSERT_TRUE(program.waitForFinished(120000));
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    // Rebuilt from the pattern, not read back from the BMP, so the expected rows do not depend on
    // any decoder.
    raster::Raster picture(row.picture.width(), row.picture.height());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, patternAt(x, y));
    int side = 0;
    const RowSums expected = expectedRows(picture, row.angle, side);
    // Frees the source pixels before the written view is loaded; only the checksums are still
    // needed.
    picture = raster::Raster();

    const QImage written(output);
    // An unreadable output loads as a null image of size 0 x 0 and stops here, before the loop
    // below indexes its rows.
    ASSERT_EQ(written.size(), QSize(side, side));
    const RowSums actual = rowSums(written);
    // Wrong rows are counted and reported once, since a bad render could otherwise fail thousands
    // of times over.
    int wrongRows = 0;
    int firstWrong = -1;
    for (std::size_t y = 0; y < expected.size(); ++y) {
        if (actual[y] != expected[y]) {
            ++wrongRows;
            if (firstWrong < 0)
                firstWrong = int(y);
        }
    }
    EXPECT_EQ(wrongRows, 0) << "the first is row " << firstWrong;
}

INSTANTIATE_TEST_SUITE_P(Table, LargeBatchTest,
                         ::testing::Values(LargeCase{"Photo24MpAt30", {6000, 4000}, 30},
                                           LargeCase{"Photo24MpAtMinus134", {6000, 4000}, -134},
                                           LargeCase{"Photo24MpAt7", {6000, 4000}, 7},
                                           LargeCase{"Photo48MpAt30", {8000, 6000}, 30},
                                           LargeCase{"Photo48MpAt90", {8000, 6000}, 90}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
