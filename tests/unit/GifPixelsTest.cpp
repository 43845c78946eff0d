// GIFs whose LZW codes yield fewer pixels than their frames hold are
// refused as damaged, however the codes stop; every whole GIF opens with
// the pixels it codes, whatever its codes' widths, interlacing or frames.
#include "formats/PictureDecoder.h"
#include "hostile/HostileFiles.h"
#include "hostile/PictureBytes.h"
#include "messages/FailureReason.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

using hostile::le16;
using hostile::lzwImageData;

struct Frame
{
    int width;
    int height;
    QByteArray data; // the LZW code size and the sub-blocks
    bool interlaced = false;
};

// A GIF with a 256-level grey colour table, its screen the first frame's size.
QByteArray gifFile(const std::vector<Frame> &frames)
{
    QByteArray file = "GIF89a" + le16(frames.front().width) + le16(frames.front().height);
    file += char(0xF7);
    file += QByteArray(2, '\0');
    for (int level = 0; level < 256; ++level)
        file += QByteArray(3, char(level));
    for (const Frame &frame : frames) {
        file += char(0x2C) + le16(0) + le16(0) + le16(frame.width) + le16(frame.height);
        file += char(frame.interlaced ? 0x40 : 0);
        file += frame.data;
    }
    return file + char(0x3B);
}

// `count` indices below `levels`: noise, or runs that the codes code as
// long strings when `levels` is small.
QByteArray indices(int count, int levels)
{
    QByteArray bytes;
    std::uint32_t state = 99;
    for (int at = 0; at < count; ++at) {
        state = state * 1664525u + 1013904223u;
        bytes += char(levels < 256 ? (at / 7) % levels : int(state >> 24));
    }
    return bytes;
}

// The rows of an interlaced frame in the order its data holds them.
std::vector<int> interlacedRows(int height)
{
    std::vector<int> rows;
    for (const auto &[start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = start; y < height; y += step)
            rows.push_back(y);
    return rows;
}

// `data`'s one sub-block (under 255 bytes) cut to its first `bytes` bytes
// of codes, the chain still ended by its empty block.
QByteArray codesCut(const QByteArray &data, int bytes)
{
    EXPECT_LT(std::uint8_t(data[1]), 255) << "more than one sub-block";
    return data.left(1) + char(bytes) + data.mid(2, bytes) + '\0';
}

const QString PartMissing = QStringLiteral("the picture is damaged (part of it is missing)");

TEST(GifPixelsTest, WholeGifsOpenWithTheirPixels)
{
    const struct
    {
        const char *name;
        int width;
        int height;
        int codeSize;
        bool clearWhenFull;
        bool interlaced;
    } table[] = {
        {"8 x 8, 8-bit codes", 8, 8, 8, true, false},
        {"codes growing to 12 bits, cleared when full", 300, 200, 8, true, false},
        {"a full table kept (deferred clear)", 300, 200, 8, false, false},
        {"2-bit code size, long strings", 97, 61, 2, true, false},
        {"2-bit code size, a full table kept", 300, 200, 2, false, false},
        {"interlaced", 37, 29, 8, true, true},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        const int levels = 1 << row.codeSize;
        const QByteArray coded = indices(row.width * row.height, levels);
        const formats::DecodedPicture decoded = formats::decodePicture(
            gifFile({{row.width, row.height, lzwImageData(coded, row.codeSize, row.clearWhenFull), row.interlaced}}));
        ASSERT_TRUE(decoded.picture) << messages::failureReason(decoded.failure).toStdString();
        std::vector<int> rows = interlacedRows(row.height);
        for (int y = 0; y < row.height; ++y)
            rows[y] = row.interlaced ? rows[y] : y;
        int wrong = 0;
        for (int y = 0; y < row.height; ++y)
            for (int x = 0; x < row.width; ++x)
                wrong += int(decoded.picture->pixel(x, rows[y]) & 0xFF) != std::uint8_t(coded[y * row.width + x]);
        EXPECT_EQ(wrong, 0) << "pixels unlike the coded indices";
    }
}

struct CutCase
{
    const char *name;
    std::function<QByteArray()> file;
    QString problem; // empty: it opens

    friend void PrintTo(const CutCase &value, std::ostream *out) { *out << value.name; }
};

class GifPixelsCutTest : public ::testing::TestWithParam<CutCase>
{
};

TEST_P(GifPixelsCutTest, RefusedWhenPixelsAreMissing)
{
    const formats::DecodedPicture decoded = formats::decodePicture(GetParam().file());
    if (GetParam().problem.isEmpty())
        EXPECT_TRUE(decoded.picture) << messages::failureReason(decoded.failure).toStdString();
    else
        EXPECT_EQ(messages::failureReason(decoded.failure), GetParam().problem);
}

const QByteArray Noise64 = indices(64, 256);
const QByteArray Large = indices(300 * 200, 256);
const QByteArray Runs = indices(300 * 200, 4);

INSTANTIATE_TEST_SUITE_P(
    Table, GifPixelsCutTest,
    ::testing::Values(
        CutCase{"EndCodeAfter20Of64", [] { return gifFile({{8, 8, lzwImageData(Noise64.left(20))}}); }, PartMissing},
        CutCase{"EndCodeAfter63Of64", [] { return gifFile({{8, 8, lzwImageData(Noise64.left(63))}}); }, PartMissing},
        CutCase{"NoPixels", [] { return gifFile({{8, 8, lzwImageData({})}}); }, PartMissing},
        CutCase{"NoCodes", [] { return gifFile({{8, 8, QByteArray("\x08\x00", 2)}}); }, PartMissing},
        CutCase{"CodesStopWithoutEndCode",
                [] { return gifFile({{8, 8, codesCut(lzwImageData(Noise64), 30)}}); }, PartMissing},
        CutCase{"CodesStopOneCodeShort",
                [] {
                    // Nine-bit codes: 72 bytes hold the clear code and 63
                    // of the 64 literals.
                    return gifFile({{8, 8, codesCut(lzwImageData(Noise64), 72)}});
                },
                PartMissing},
        CutCase{"TwelveBitCodesCut", [] { return gifFile({{300, 200, lzwImageData(Large.left(50000))}}); },
                PartMissing},
        CutCase{"FullTableKeptCut", [] { return gifFile({{300, 200, lzwImageData(Large.chopped(1), 8, false)}}); },
                PartMissing},
        CutCase{"LongStringsCutByOne", [] { return gifFile({{300, 200, lzwImageData(Runs.chopped(1), 2)}}); },
                PartMissing},
        CutCase{"InterlacedCut", [] { return gifFile({{8, 8, lzwImageData(Noise64.left(40)), true}}); }, PartMissing},
        CutCase{"SecondOfTwoFramesCut",
                [] { return gifFile({{8, 8, lzwImageData(Noise64)}, {8, 8, lzwImageData(Noise64.left(32))}}); },
                PartMissing},
        CutCase{"TwoWholeFrames",
                [] { return gifFile({{8, 8, lzwImageData(Noise64)}, {4, 4, lzwImageData(Noise64.left(16))}}); },
                QString()},
        CutCase{"MoreCodesThanPixels", [] { return gifFile({{8, 8, lzwImageData(indices(100, 256))}}); }, QString()},
        CutCase{"InterlacedWhole", [] { return gifFile({{8, 8, lzwImageData(Noise64), true}}); }, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
