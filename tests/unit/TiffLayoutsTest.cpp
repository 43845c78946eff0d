// Valid TIFFs, written by libtiff itself in the layouts its own test
// pictures cover (strips and tiles, every lossless compression, 8 and 16
// bits, grey, colour and alpha, floating point, pyramids, orientations),
// open exactly as vips decodes them: libtiff's notes on a valid file are
// never taken for damage.
#include "decoder/DecoderProcess.h"
#include "hostile/HostileFiles.h"
#include "hostile/TiffFiles.h"
#include "messages/FailureReason.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tiffio.h>

namespace {

// One row of the table. The name ends up in the test's own name, so it must be unique and hold
// nothing but letters, digits and underscores.
struct LayoutCase
{
    const char *name;
    hostile::TiffLayout layout;

    // GoogleTest finds this through the argument's type and prints the name for a failing case
    // instead of the object's bytes.
    friend void PrintTo(const LayoutCase &value, std::ostream *out) { *out << value.name; }
};

// Lets `change` set just the fields in which a case differs; the others keep TiffLayout's
// defaults, so a new default there changes the cases here.
hostile::TiffLayout layout(std::function<void(hostile::TiffLayout &)> change)
{
    hostile::TiffLayout made;
    change(made);
    return made;
}

// The picture is 64 by 48. 48 rows per strip make a single strip; 7 make six full strips and a
// last one of 6 rows. Tiles of side 16 fit exactly, 4 by 3, while tiles of side 32 need two rows
// and reach 16 pixels past the bottom.
const LayoutCase Layouts[] = {
    {"StripsUncompressed", layout([](auto &) {})},
    {"StripsLzw", layout([](auto &l) { l.compression = COMPRESSION_LZW; })},
    {"StripsDeflate", layout([](auto &l) { l.compression = COMPRESSION_ADOBE_DEFLATE; })},
    {"StripsPackBits", layout([](auto &l) { l.compression = COMPRESSION_PACKBITS; })},
    {"OneStrip", layout([](auto &l) { l.rowsPerStrip = 48; })},
    {"RowsPerStripNotDividingTheHeight", layout([](auto &l) { l.rowsPerStrip = 7; })},
    {"Grey", layout([](auto &l) { l.samplesPerPixel = 1; })},
    {"ColourWithAlpha", layout([](auto &l) { l.samplesPerPixel = 4; })},
    {"SixteenBitColour", layout([](auto &l) { l.bitsPerSample = 16; })},
    {"SixteenBitGrey", layout([](auto &l) { l.bitsPerSample = 16; l.samplesPerPixel = 1; })},
    {"TilesUncompressed", layout([](auto &l) { l.tileSide = 16; })},
    {"TilesLzw", layout([](auto &l) { l.tileSide = 16; l.compression = COMPRESSION_LZW; })},
    {"TilesDeflateOverhangingTheEdges", layout([](auto &l) { l.tileSide = 32; l.compression = COMPRESSION_ADOBE_DEFLATE; })},
    {"TilesSixteenBit", layout([](auto &l) { l.tileSide = 16; l.bitsPerSample = 16; })},
    {"TilesWithAlpha", layout([](auto &l) { l.tileSide = 16; l.samplesPerPixel = 4; })},
    {"PyramidInTiles", layout([](auto &l) { l.tileSide = 16; l.furtherLevels = 2; })},
    {"PagesInStrips", layout([](auto &l) { l.furtherLevels = 1; })},
    {"OrientedBottomRight", layout([](auto &l) { l.orientation = ORIENTATION_BOTRIGHT; })},
    {"OrientedRightTop", layout([](auto &l) { l.orientation = ORIENTATION_RIGHTTOP; })},
    {"OrientedLeftBottomInTiles", layout([](auto &l) { l.orientation = ORIENTATION_LEFTBOT; l.tileSide = 16; })},
    {"FloatingPoint", layout([](auto &l) { l.bitsPerSample = 32; l.floatingPoint = true; })},
};

class TiffLayoutsTest : public ::testing::TestWithParam<LayoutCase>
{
};

// vips's decode of `tiff`, turned upright by its orientation, as a PNG;
// empty if vips could not make it.
QByteArray vipsDecode(const QByteArray &tiff)
{
    // Deleted with its files on every return, so the PNG's bytes are read into memory before the
    // function ends.
    QTemporaryDir folder;
    QFile in(folder.filePath(QStringLiteral("in.tif")));
    if (!in.open(QIODevice::WriteOnly) || in.write(tiff) != tiff.size())
        return {};
    // QFile buffers what it writes; closing flushes it, so that the other process finds the whole
    // file.
    in.close();
    const QString out = folder.filePath(QStringLiteral("out.png"));
    // The argument after the script becomes $0, so $1 is the TIFF, $2 the folder and $3 the PNG.
    // Floating-point channels become x * 255 + 0.5, where the 0.5 makes the cut to whole numbers
    // round: 0.5 gives 128, and 1 gives 255.5, which is held at 255.
    QProcess vips;
    // Floating-point channels from 0 to 1 (which vips takes for linear
    // light) become 8-bit sRGB ones first, unchanged.
    vips.start(QStringLiteral("sh"),
               {QStringLiteral("-c"),
                QStringLiteral("vips autorot \"$1\" \"$2\"/up.v && "
                               "if vipsheader -f format \"$2\"/up.v | grep -q FLOAT; then "
                               "vips linear \"$2\"/up.v \"$2\"/scaled.v 255 0.5 --uchar && vips copy \"$2\"/scaled.v \"$3\" --interpretation srgb; "
                               "else vips copy \"$2\"/up.v \"$3\"; fi"),
                QStringLiteral("vips"), in.fileName(), folder.path(), out});
    // The wait also returns false if the shell could not start. A failing autorot skips the rest
    // of the && chain, and its exit code becomes the shell's.
    if (!vips.waitForFinished(60000) || vips.exitCode() != 0)
        return {};
    QFile png(out);
    return png.open(QIODevice::ReadOnly) ? png.readAll() : QByteArray();
}

// The TIFF goes straight to the decoder, and vips's PNG of it goes through the same decoder, so
// both end as rasters that can be compared pixel by pixel.
TEST_P(TiffLayoutsTest, OpensAsVipsDecodesIt)
{
    if (QStandardPaths::findExecutable(QStringLiteral("vips")).isEmpty())
        GTEST_SKIP() << "vips is not installed (scripts/install-dependencies --test installs it)";
    const QByteArray tiff = hostile::libtiffWritten(hostile::noise(64, 48), GetParam().layout);
    ASSERT_FALSE(tiff.isEmpty());
    const QByteArray reference = vipsDecode(tiff);
    ASSERT_FALSE(reference.isEmpty()) << "vips could not decode it";

    const formats::DecodedPicture decoded = decoder::decodeInChild(tiff);
    // An assertion that ends the test, since the picture is dereferenced below.
    ASSERT_TRUE(decoded.picture) << messages::failureReason(decoded.failure).toStdString();
    const formats::DecodedPicture expected = decoder::decodeInChild(reference);
    ASSERT_TRUE(expected.picture) << messages::failureReason(expected.failure).toStdString();
    const raster::Raster &picture = *decoded.picture;
    const raster::Raster &upright = *expected.picture;
    // Must hold before the loop, which takes its bounds from one raster and reads both. It also
    // catches a quarter turn left out, which would leave width and height swapped.
    ASSERT_EQ(QSize(picture.width(), picture.height()), QSize(upright.width(), upright.height()));
    // Counted and checked once, so that a bad decode reports one number rather than up to 3072
    // failures.
    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            wrong += picture.pixel(x, y) != upright.pixel(x, y);
    EXPECT_EQ(wrong, 0) << "pixels unlike vips's";
}

// Names each case after its row instead of its index, so one layout can be run alone with a filter
// such as Table/TiffLayoutsTest.OpensAsVipsDecodesIt/Grey.
INSTANTIATE_TEST_SUITE_P(Table, TiffLayoutsTest, ::testing::ValuesIn(Layouts),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
