/*
 * Builds small GIF, XBM and TGA files byte by byte and runs the structural check over them. The
 * tests compare the refusal text, empty for a file that passes, and the largest size found on the
 * way. Most rows sit right at a limit or cut a file at a chosen byte. The last test is separate
 * and covers how control characters in text are escaped.
 */
#include "formats/PictureStructure.h"
#include "messages/EscapedText.h"
#include "messages/FailureReason.h"

#include "hostile/HostileFiles.h"
#include "hostile/PictureBytes.h"

#include <gtest/gtest.h>

namespace {

using hostile::le16;

// The terminal's reason the walk of `file` refuses it for; empty when it
// passes.
QString problemOf(const QByteArray &file, const QByteArray &format)
{
    const formats::Refusal refusal = formats::structuralProblem(file, format);
    return refusal ? messages::failureReason(*refusal) : QString();
}

// A GIF without a colour table: its screen, then `blocks`.
QByteArray gif(int width, int height, const QByteArray &blocks)
{
    // The three zero bytes include the flags, where zero means that no colour table follows, so
    // the blocks start at byte 13.
    return "GIF89a" + le16(width) + le16(height) + QByteArray(3, '\0') + blocks;
}

QByteArray frame(int left, int top, int width, int height)
{
    // Descriptor, then the LZW codes of all its pixels.
    return char(0x2C) + le16(left) + le16(top) + le16(width) + le16(height) + QByteArray(1, '\0') +
           hostile::lzwImageData(QByteArray(width * height, '\0'), 2);
}

const QByteArray Trailer(1, char(0x3B));
// The literal is split because "\x03abc" would be read as one long hex escape. The explicit length
// of 7 keeps the closing zero byte, which would otherwise be lost as the string's end.
const QByteArray Comment = QByteArray("\x21\xFE\x03" "abc" "\x00", 7);

// Sides may reach 16384 and the area 100 million pixels: 16384 x 6103 is 99991552 and passes, as
// does 10000 x 10000, while 10000 x 10001 is refused. Frames count by where they end, so one at x
// 300 short of nothing but starting at 16300 and 100 wide gives 16400 x 1, even on a 10 x 10
// screen. The cut after 12 bytes of a frame falls two bytes past its 10-byte descriptor.
TEST(PictureStructureTest, GifScreensFramesAndEnds)
{
    const struct
    {
        const char *name;
        QByteArray file;
        QString problem;
    } table[] = {
        {"one frame", gif(10, 10, frame(0, 0, 10, 10) + Trailer), {}},
        {"a comment and two frames", gif(10, 10, Comment + frame(0, 0, 10, 10) + frame(2, 2, 3, 3) + Trailer), {}},
        {"the widest screen", gif(16384, 6103, frame(0, 0, 1, 1) + Trailer), {}},
        {"the tallest screen", gif(6103, 16384, frame(0, 0, 1, 1) + Trailer), {}},
        {"a screen of exactly the most pixels", gif(10000, 10000, frame(0, 0, 1, 1) + Trailer), {}},
        {"a screen one too wide", gif(16385, 1, frame(0, 0, 1, 1) + Trailer),
         QStringLiteral("the picture is 16385 x 1 pixels; its width is larger than 16384")},
        {"a screen one too tall", gif(1, 16385, frame(0, 0, 1, 1) + Trailer),
         QStringLiteral("the picture is 1 x 16385 pixels; its height is larger than 16384")},
        {"a screen too wide and too tall", gif(20000, 20000, frame(0, 0, 1, 1) + Trailer),
         QStringLiteral("the picture is 20000 x 20000 pixels; its width and height are larger than 16384")},
        {"a screen of one row too many pixels", gif(10000, 10001, frame(0, 0, 1, 1) + Trailer),
         QStringLiteral("the picture is 10000 x 10001 pixels; it has more than 100 million pixels")},
        {"a second frame reaching past the largest", gif(10, 10, frame(0, 0, 1, 1) + frame(16300, 0, 100, 1) + Trailer),
         QStringLiteral("the picture is 16400 x 1 pixels; its width is larger than 16384")},
        {"no trailer", gif(10, 10, frame(0, 0, 10, 10)), QStringLiteral("the file ends before the picture does")},
        {"cut in a frame", gif(10, 10, frame(0, 0, 10, 10).left(12)),
         QStringLiteral("the file ends before the picture does")},
        {"cut in the screen", gif(10, 10, {}).left(9), QStringLiteral("the file ends before the picture does")},
        {"no frame", gif(10, 10, Trailer), QStringLiteral("the picture holds no image")},
        {"an unknown block", gif(10, 10, QByteArray(1, 'x')),
         QStringLiteral("the picture is damaged (an unknown GIF block)")},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(problemOf(row.file, "gif"), row.problem);
    }
}

// The largest size the walk meets sets the decoder's memory budget.
TEST(PictureStructureTest, TheDeclaredSizeIsTheLargestMet)
{
    const struct
    {
        const char *name;
        QByteArray file;
        QByteArray format;
        // Width and height are maxima taken separately: a 10 x 10 frame at (50, 60) on a 30 x 20
        // screen gives 60 x 70.
        QSize declared;
    } table[] = {
        {"a GIF's screen", gif(30, 20, frame(0, 0, 1, 1) + Trailer), "gif", {30, 20}},
        {"a GIF's frame beyond its screen", gif(30, 20, frame(0, 0, 1, 1) + frame(50, 60, 10, 10) + Trailer), "gif",
         {60, 70}},
        {"an XBM", "#define a_width 12\n#define a_height 2\n{0x01, 0x02, 0x03, 0x04 };\n", "xbm", {12, 2}},
        {"a format whose size Qt reports", QByteArray("\x89PNG\r\n\x1a\n", 8), "png", {0, 0}},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        // A default QSize is -1 x -1, so the 0 x 0 expected for the PNG row shows that the call
        // sets the size even when it finds none.
        QSize declared;
        formats::structuralProblem(row.file, row.format, declared);
        EXPECT_EQ(declared, row.declared);
    }
}

// Rows are padded to whole bytes: 12 pixels need 2 bytes, so two rows need 4, and three values are
// too few. In the last case the size is refused although no data follows, so the size problem is
// the one reported.
TEST(PictureStructureTest, XbmHoldsTheBytesItsSizeNeeds)
{
    const QByteArray head = "#define a_width 12\n#define a_height 2\nstatic char a_bits[] = {\n";
    EXPECT_EQ(problemOf(head + "0x01, 0x02, 0x03, 0x04 };\n", "xbm"), QString());
    EXPECT_EQ(problemOf(head + "0x01, 0x02, 0x03", "xbm"), QStringLiteral("the file ends before the picture does"));
    EXPECT_EQ(problemOf("#define a_width 20000\n#define a_height 1\n{", "xbm"),
              QStringLiteral("the picture is 20000 x 1 pixels; its width is larger than 16384"));
}

// A TGA header: no image ID, `colourMap` entries of 24 bits, true colour
// (or colour-mapped) at `pixelBits`, width x height.
QByteArray tgaHeader(int width, int height, int colourMap = 0, int pixelBits = 24)
{
    // Starts as 18 zero bytes, and each two-byte replace puts in as many bytes as it takes out, so
    // the later offsets stay right. Zero at byte 0 means no image ID, so the colour map or the
    // pixels begin at byte 18.
    QByteArray header(18, '\0');
    header[1] = char(colourMap > 0);
    header[2] = char(colourMap > 0 ? 1 : 2);
    header.replace(5, 2, le16(colourMap));
    header[7] = char(colourMap > 0 ? 24 : 0);
    header.replace(12, 2, le16(width));
    header.replace(14, 2, le16(height));
    header[16] = char(pixelBits);
    return header;
}

// Makes 26 bytes: two offsets of 4 and the 18-byte signature, whose explicit length keeps its
// final zero byte. An offset of 0 means that there is no such area.
QByteArray tgaFooter(std::uint32_t extensionAt = 0)
{
    return hostile::le32(extensionAt) + hostile::le32(0) + QByteArray("TRUEVISION-XFILE.\0", 18);
}

TEST(PictureStructureTest, TgaHoldsItsColourMapAndPixelsBeforeItsFooter)
{
    const QString missing = QStringLiteral("the picture is damaged (part of it is missing)");
    // Four by three pixels of 3 bytes make 36, so the pixels run from byte 18 to 54. An extension
    // area at 18 + 36 just fits, while one at 18 + 30 cuts off the last two pixels. In the
    // colour-mapped row, 2 entries take 6 bytes and the 12 indices one byte each; 200 entries
    // would need 600 bytes where 30 are given.
    const QByteArray pixels(4 * 3 * 3, 'p');
    const struct
    {
        const char *name;
        QByteArray file;
        QString problem;
    } table[] = {
        {"an original TGA", tgaHeader(4, 3) + pixels, {}},
        {"a TGA 2.0", tgaHeader(4, 3) + pixels + tgaFooter(), {}},
        {"an extension area after the pixels", tgaHeader(4, 3) + pixels + QByteArray(495, 'e') + tgaFooter(18 + 36), {}},
        {"a colour map and its indices", tgaHeader(4, 3, 2, 8) + QByteArray(6, 'm') + QByteArray(12, '\1'), {}},
        {"a header cut short", tgaHeader(4, 3).left(17), QStringLiteral("the file ends before the picture does")},
        {"a pixel short", tgaHeader(4, 3) + pixels.left(33), missing},
        {"pixels cut by the footer", tgaHeader(4, 3) + pixels.left(30) + tgaFooter(), missing},
        {"pixels cut by the extension area", tgaHeader(4, 3) + pixels + tgaFooter(18 + 30), missing},
        {"a colour map past the end", tgaHeader(4, 3, 200, 8) + QByteArray(30, 'm'),
         QStringLiteral("the file ends before the picture does")},
        {"no pixels at all", tgaHeader(0, 3) + tgaFooter(), QStringLiteral("the picture holds no image")},
        {"a side beyond the limit", tgaHeader(20000, 1) + tgaFooter(),
         QStringLiteral("the picture is 20000 x 1 pixels; its width is larger than 16384")},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(problemOf(row.file, "tga"), row.problem);
    }
}

// A backslash is doubled so that a name holding the characters \n cannot be mistaken for one
// holding a line break. Line feed, tab and carriage return get short forms, other controls two hex
// digits, including U+0085 above ASCII, while a printable letter such as é stays as it is.
TEST(EscapedTextTest, ControlCharactersAndBackslashesAreEscaped)
{
    EXPECT_EQ(messages::withControlsEscaped(QStringLiteral("plain name.png")), QStringLiteral("plain name.png"));
    EXPECT_EQ(messages::withControlsEscaped(QString::fromUtf8("a\nb\tc\rd\\e\x1b[0m\x7f\u0085é")),
              QString::fromUtf8("a\\nb\\tc\\rd\\\\e\\x1b[0m\\x7f\\x85é"));
}

} // namespace
