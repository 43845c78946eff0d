#include "decoder/PictureStructure.h"
#include "messages/EscapedText.h"

#include "hostile/PictureBytes.h"

#include <gtest/gtest.h>

namespace {

using hostile::le16;

// A GIF without a colour table: its screen, then `blocks`.
QByteArray gif(int width, int height, const QByteArray &blocks)
{
    return "GIF89a" + le16(width) + le16(height) + QByteArray(3, '\0') + blocks;
}

QByteArray frame(int left, int top, int width, int height)
{
    // Descriptor, LZW code size, one data block of one byte, the end.
    return char(0x2C) + le16(left) + le16(top) + le16(width) + le16(height) + QByteArray(1, '\0') +
           QByteArray("\x02\x01\x00\x00", 4);
}

const QByteArray Trailer(1, char(0x3B));
const QByteArray Comment = QByteArray("\x21\xFE\x03" "abc" "\x00", 7);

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
        {"the largest screen", gif(4096, 4096, frame(0, 0, 1, 1) + Trailer), {}},
        {"a screen one too wide", gif(4097, 1, frame(0, 0, 1, 1) + Trailer),
         QStringLiteral("the picture is 4097 x 1 pixels; its width is larger than 4096")},
        {"a second frame reaching past the largest", gif(10, 10, frame(0, 0, 1, 1) + frame(4000, 0, 100, 1) + Trailer),
         QStringLiteral("the picture is 4100 x 1 pixels; its width is larger than 4096")},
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
        EXPECT_EQ(app::structuralProblem(row.file, "gif"), row.problem);
    }
}

TEST(PictureStructureTest, XbmHoldsTheBytesItsSizeNeeds)
{
    const QByteArray head = "#define a_width 12\n#define a_height 2\nstatic char a_bits[] = {\n";
    EXPECT_EQ(app::structuralProblem(head + "0x01, 0x02, 0x03, 0x04 };\n", "xbm"), QString());
    EXPECT_EQ(app::structuralProblem(head + "0x01, 0x02, 0x03", "xbm"),
              QStringLiteral("the file ends before the picture does"));
    EXPECT_EQ(app::structuralProblem("#define a_width 5000\n#define a_height 1\n{", "xbm"),
              QStringLiteral("the picture is 5000 x 1 pixels; its width is larger than 4096"));
}

TEST(EscapedTextTest, ControlCharactersAndBackslashesAreEscaped)
{
    EXPECT_EQ(app::withControlsEscaped(QStringLiteral("plain name.png")), QStringLiteral("plain name.png"));
    EXPECT_EQ(app::withControlsEscaped(QString::fromUtf8("a\nb\tc\rd\\e\x1b[0m\x7f\u0085é")),
              QString::fromUtf8("a\\nb\\tc\\rd\\\\e\\x1b[0m\\x7f\\x85é"));
}

} // namespace
