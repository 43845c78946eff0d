/*
 * Puts picture files through decoder::decodeInChild and checks either the size of the decoded
 * picture or the reason it was refused. A table drives one test body: each case writes its own
 * file into a temporary folder, and a null reason sends the body on to build, load and render a
 * main window with the picture. Separate tests cover a file name that is not UTF-8 and the size of
 * picture the allocation limit lets through. That limit belongs to the whole process, so the last
 * test, which changes it, has to set it back.
 */
#include "decoder/DecoderProcess.h"
#include "formats/DecodedPicture.h"
#include "formats/PictureDecoder.h"
#include "messages/FailureReason.h"
#include "window/RenderClick.h"
#include "messages/Messages.h"
#include "pictures/PathNames.h"
#include "platform/PictureBox.h"
#include "support/ExpectedView.h"
#include "support/FolderFiles.h"
#include "support/ShownSession.h"
#include "window/MainWindow.h"

#include "hostile/HostileFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>

namespace {

using testsupport::patterned;
using testsupport::writeFile;

// A save that fails is recorded with EXPECT, since ASSERT returns nothing and cannot stand in a
// function that returns a value. The path is returned all the same, so the caller's open then
// fails as well.
QString writeImage(const QTemporaryDir &folder, const QString &name, const QImage &image, const char *format)
{
    const QString path = folder.filePath(name);
    EXPECT_TRUE(image.save(path, format));
    return path;
}

// A 24-bit BMP header that claims `width` x `height` pixels and holds none.
QByteArray bmpHeaderClaiming(std::int32_t width, std::int32_t height)
{
    // The 54 bytes are the 14-byte file header and the 40-byte information header. Fields not set
    // below stay zero, which for the compression field means plain, uncompressed pixels.
    QByteArray bytes(54, '\0');
    // BMP fields are little-endian on every machine, and some lie at offsets that are no multiple
    // of their size, such as the 4 bytes at 2.
    const auto put32 = [&](int at, std::uint32_t value) { qToLittleEndian(value, bytes.data() + at); };
    const auto put16 = [&](int at, std::uint16_t value) { qToLittleEndian(value, bytes.data() + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The file length and the offset of the pixels are both 54: the pixels would begin exactly
    // where the file ends.
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    put16(26, 1);
    put16(28, 24);
    return bytes;
}

// One row of the table. With a null `reason` the file must open at `size`; otherwise `size` is not
// looked at and the rows leave it empty.
struct FileCase
{
    const char *name;
    // Makes the file in the folder and returns the path to open.
    std::function<QString(const QTemporaryDir &)> make;
    QSize size;         // of the picture, when it opens
    const char *reason; // why it does not, else null

    // GoogleTest finds this by the argument's type; without it a failing case would be printed as
    // the raw bytes of the struct.
    friend void PrintTo(const FileCase &value, std::ostream *out) { *out << value.name; }
};

class PictureFileTest : public ::testing::TestWithParam<FileCase>
{
protected:
    // Called once before the first case and not before each, as the limit is the process's and not
    // the fixture's.
    static void SetUpTestSuite() { formats::limitPictureAllocation(); }
    // Each case has a fixture, and so a folder, of its own: two cases may use the same file name,
    // and the files go when the case ends.
    QTemporaryDir folder;
};

TEST_P(PictureFileTest, OpensOrSaysWhyNot)
{
    const FileCase &c = GetParam();
    // The file is made here and not when the table is built, because only now is there a folder to
    // put it in.
    const QString path = c.make(folder);
    const formats::DecodedPicture loaded = decoder::decodeInChild(pictures::picturePath(path));
    if (c.reason) {
        EXPECT_FALSE(loaded.picture);
        const QString reason = messages::failureReason(loaded.failure);
        // Only the start is compared, so a reason may go on with details that the table leaves
        // out. The full text is used in the message check that follows.
        EXPECT_TRUE(reason.startsWith(QLatin1String(c.reason))) << reason.toStdString();
        EXPECT_EQ(messages::cannotOpenPictureMessage(path, loaded.failure),
                  QStringLiteral("kelvane-bitmap: cannot open picture '") + path + QStringLiteral("': ") + reason);
        return;
    }
    // Fatal, because the lines below dereference the picture.
    ASSERT_TRUE(loaded.picture) << messages::failureReason(loaded.failure).toStdString();
    EXPECT_EQ(QSize(loaded.picture->width(), loaded.picture->height()), c.size);

    // The window builds with it and renders it.
    window::MainWindow window(*loaded.picture, window::SourceBox::FitsPicture);
    window.load();
    // FitsPicture gives the source box the picture's own size, down to 1 x 1 and up to 16384 x 1.
    EXPECT_EQ(window.controls().sourceBox.ScaleWidth(), c.size.width());
    EXPECT_EQ(window.controls().sourceBox.ScaleHeight(), c.size.height());
    drawing::ViewState state = window.state();
    state.angle = 30;
    // Nothing is checked after this: the case passes if a turned picture of this shape renders
    // without a crash. The state is a copy, so the window's own angle stays as it was.
    window::renderClick(state, window.controls(), threads::WorkerPool::shared());
}

// The size rows lie on both sides of each limit: 16384 x 1 opens and 16385 x 1 does not. 10000 x
// 10001 keeps both sides under 16384 but comes to 100,010,000 pixels, so only the limit on the
// area can refuse it. The names become test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, PictureFileTest,
    ::testing::Values(
        FileCase{"Png", [](auto &d) { return writeImage(d, "a.png", patterned(40, 30), "PNG"); }, {40, 30}, nullptr},
        FileCase{"Bmp24", [](auto &d) { return writeImage(d, "a.bmp", patterned(41, 29).convertToFormat(QImage::Format_RGB888), "BMP"); },
                 {41, 29}, nullptr},
        FileCase{"Jpeg", [](auto &d) { return writeImage(d, "a.jpg", patterned(16, 16), "JPEG"); }, {16, 16}, nullptr},
        // Stored on its side, with the EXIF orientation that stands it up.
        FileCase{"JpegStoredOnItsSide",
                 [](auto &d) { return writeFile(d, "side.jpg", hostile::withExifOrientation(hostile::encoded(patterned(16, 24), "jpeg"), 6)); },
                 {24, 16}, nullptr},
        FileCase{"OnePixel", [](auto &d) { return writeImage(d, "one.png", patterned(1, 1), "PNG"); }, {1, 1}, nullptr},
        FileCase{"FiveByFour", [](auto &d) { return writeImage(d, "small.png", patterned(5, 4), "PNG"); }, {5, 4}, nullptr},
        FileCase{"Large", [](auto &d) { return writeImage(d, "big.png", patterned(4096, 4096), "PNG"); },
                 {4096, 4096}, nullptr},
        FileCase{"Widest", [](auto &d) { return writeImage(d, "widest.png", patterned(16384, 1), "PNG"); }, {16384, 1},
                 nullptr},
        FileCase{"OneTooWide", [](auto &d) { return writeImage(d, "wide.png", patterned(16385, 1), "PNG"); }, {},
                 "the picture is 16385 x 1 pixels; its width is larger than 16384"},
        FileCase{"OneTooTall", [](auto &d) { return writeImage(d, "tall.png", patterned(1, 16385), "PNG"); }, {},
                 "the picture is 1 x 16385 pixels; its height is larger than 16384"},
        FileCase{"PngOfTooManyPixels", [](auto &d) { return writeFile(d, "many.png", hostile::pngClaiming(10000, 10001)); },
                 {}, "the picture is 10000 x 10001 pixels; it has more than 100 million pixels"},
        FileCase{"Empty", [](auto &d) { return writeFile(d, "empty.png", {}); }, {}, "the file is empty"},
        FileCase{"TextNamedBmp", [](auto &d) { return writeFile(d, "text.bmp", "not a picture at all\n"); }, {},
                 "not a picture Qt can read"},
        FileCase{"TruncatedPng",
                 [](auto &d) {
                     // Noise hardly compresses, so half the file still holds the whole header and
                     // part of the pixels: the size can be read, and it is the decoding that
                     // fails.
                     QFile whole(writeImage(d, "whole.png", hostile::noise(64, 64), "PNG"));
                     whole.open(QIODevice::ReadOnly);
                     const QByteArray bytes = whole.readAll();
                     return writeFile(d, "truncated.png", bytes.left(bytes.size() / 2));
                 },
                 {}, "the picture is damaged"},
        // Qt's BMP reader gives no size before reading; the header is read
        // for it.
        FileCase{"BmpClaimingHugeSize", [](auto &d) { return writeFile(d, "huge.bmp", bmpHeaderClaiming(100000, 100000)); },
                 {}, "the picture is 100000 x 100000 pixels; its width and height are larger than 16384"},
        FileCase{"PngClaimingHugeSize", [](auto &d) { return writeFile(d, "huge.png", hostile::pngClaiming(100000, 100000)); },
                 {}, "the picture is 100000 x 100000 pixels; its width and height are larger than 16384"},
        FileCase{"Folder", [](auto &d) { QDir(d.path()).mkdir("pictures"); return d.filePath("pictures"); }, {},
                 "it is a folder"},
        FileCase{"Missing", [](auto &d) { return d.filePath("nothing-here.png"); }, {}, "no such file"}),
    [](const auto &info) { return std::string(info.param.name); });

// A path is the file system's bytes: a name that is not valid UTF-8 opens,
// and is shown with a replacement character.
TEST(PictureFileNameTest, NameThatIsNotUtf8Opens)
{
    QTemporaryDir folder;
    const QImage image = patterned(7, 5);
    const QString made = writeImage(folder, QStringLiteral("a.png"), image, "PNG");
    // The byte E9 before a dot is not valid UTF-8, and a QString cannot carry it. The picture is
    // therefore saved under a plain name first and renamed through std::filesystem, which takes
    // the bytes as they are.
    const std::filesystem::path path = pictures::picturePath(folder.path()) / std::string("caf\xe9.png");
    std::filesystem::rename(pictures::picturePath(made), path);

    const formats::DecodedPicture loaded = decoder::decodeInChild(path);
    ASSERT_TRUE(loaded.picture) << messages::failureReason(loaded.failure).toStdString();
    ASSERT_EQ(QSize(loaded.picture->width(), loaded.picture->height()), image.size());
    // Wrong pixels are counted, so a bad decode gives one failure instead of up to 35.
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            wrong += loaded.picture->pixel(x, y) != testsupport::colourAt(image, x, y);
    EXPECT_EQ(wrong, 0) << "pixels differ";
    // EF BF BD is the replacement character, U+FFFD, in UTF-8.
    EXPECT_EQ(pictures::pictureName(path), folder.path() + QString::fromUtf8("/caf\xef\xbf\xbd.png"));
    // This name differs from the file's only in its invalid byte, which a replacement character
    // would hide. That it is not found shows that the path's bytes are opened and not the name as
    // shown.
    EXPECT_EQ(messages::failureReason(
                  decoder::decodeInChild(pictures::picturePath(folder.path()) / std::string("caf\xe8.png")).failure),
              QStringLiteral("no such file"));
}

// A 16-bit PNG of `size`, made by this test: one colour, a different one at
// the far corner.
QString write16BitPng(const QTemporaryDir &folder, QSize size)
{
    // Four channels of 16 bits, 8 bytes a pixel, which makes the PNG writer store 16 bits a
    // channel.
    QImage image(size, QImage::Format_RGBX64);
    image.fill(QColor::fromRgba64(0x1234, 0x5678, 0x9ABC));
    // The last pixel of the last row has its own colour, so a decode that stops early shows.
    image.setPixelColor(size.width() - 1, size.height() - 1, QColor::fromRgba64(0xFFFF, 0, 0x8000));
    // The size is in the name, so the several files one test makes do not overwrite each other.
    const QString path = folder.filePath(QStringLiteral("deep-%1x%2.png").arg(size.width()).arg(size.height()));
    QImageWriter writer(path, "png");
    writer.setCompression(1);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return path;
}

// Qt decodes a 16-bit PNG at 8 bytes a pixel: the decoder process budgets
// for it from the size the file declares. The allocation limit for a size
// allows 16 bytes a pixel (32-bit float channels): it passes a 16-bit
// picture of twice that area and not one row more, even for a reader that
// does not refuse it from its header first.
TEST(PictureFileSizeTest, AllocationLimitPassesA16BitPictureOfTwiceItsSizeAndNotOneRowMore)
{
    QTemporaryDir folder;

    const QString largest = write16BitPng(folder, QSize(4096, 4096));
    const formats::DecodedPicture loaded = decoder::decodeInChild(pictures::picturePath(largest));
    ASSERT_TRUE(loaded.picture) << messages::failureReason(loaded.failure).toStdString();
    EXPECT_EQ(QSize(loaded.picture->width(), loaded.picture->height()), QSize(4096, 4096));
    // Each 16-bit channel comes down to its high byte: 0x1234 to 0x12, 0x5678 to 0x56 and 0x9ABC
    // to 0x9A.
    EXPECT_EQ(loaded.picture->pixel(0, 0), raster::rgb(0x12, 0x56, 0x9A));
    EXPECT_EQ(loaded.picture->pixel(4095, 4095), raster::rgb(0xFF, 0x00, 0x80));

    // At 16 bytes a pixel, 1024 x 1024 allows 16 MB. A 16-bit picture of 1024 x 2048 takes 8 bytes
    // a pixel and fills that exactly; one more row adds 8192 bytes and must be refused. These
    // reads run in the test process, so the limit set here applies to them.
    QImageReader::setAllocationLimit(formats::allocationLimitMegabytes(QSize(1024, 1024)));
    QImage decoded;
    QImageReader twice(write16BitPng(folder, QSize(1024, 2048)));
    EXPECT_TRUE(twice.read(&decoded)) << twice.errorString().toStdString();
    QImageReader tooTall(write16BitPng(folder, QSize(1024, 2049)));
    EXPECT_FALSE(tooTall.read(&decoded)) << "the allocation limit let " << decoded.width() << " x "
                                         << decoded.height() << " through";
    // Sets the limit back for the tests that run after this one in the same process. The checks
    // above are EXPECTs, so a failure there does not skip this line.
    formats::limitPictureAllocation();
}

} // namespace
