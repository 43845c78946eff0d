// BMPs of packed channels, made here, against colours worked out from
// their masks: each n-bit channel widened to v·255/(2ⁿ − 1), rounded, and
// an alpha channel blended over the background.
#include "formats/PictureDecoder.h"
#include "messages/FailureReason.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace {

// One kind of BMP to test. bmpOf() builds the file from it and expectedColour() works out what
// each pixel should decode to, both from the same pixelAt() values, so the two must keep agreeing
// on size and layout.
struct BitFieldsCase
{
    const char *name;
    int bitsPerPixel;
    std::uint32_t compression; // 0 none, 3 bit fields, 6 alpha bit fields
    int headerSize;            // 40, or 108 and 124 with the masks inside
    std::array<std::uint32_t, 4> masks; // red, green, blue, alpha
    bool topDown = false;

    friend void PrintTo(const BitFieldsCase &value, std::ostream *out) { *out << value.name; }
};

// The masks in effect: none given means 5-5-5.
std::array<std::uint32_t, 4> masksOf(const BitFieldsCase &c)
{
    // Without compression the file carries no masks, so the case's own are ignored and the
    // expected colours rest on these.
    return c.compression == 0 ? std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0} : c.masks;
}

int widthOf(const BitFieldsCase &c)
{
    // 256 x 256 pixels hold each of the 65536 possible 16-bit values exactly once.
    return c.bitsPerPixel == 16 ? 256 : 61;
}

int heightOf(const BitFieldsCase &c)
{
    return c.bitsPerPixel == 16 ? 256 : 37;
}

// At 16 bits every value once; at 32 a spread, with no bit and every bit.
std::uint32_t pixelAt(const BitFieldsCase &c, int x, int y)
{
    // Value v therefore sits at x = v % 256, y = v / 256, which the tests with fixed positions
    // rely on.
    if (c.bitsPerPixel == 16)
        return std::uint32_t(y * 256 + x);
    if (x == 0)
        return y % 2 ? 0xFFFFFFFFu : 0;
    // The products wrap at 32 bits, and the shift binds tighter than the XORs, so it moves only
    // the second product.
    return std::uint32_t(x * 2654435761u) ^ std::uint32_t(y * 40503u) << 7 ^ std::uint32_t(x * y);
}

QByteArray bmpOf(const BitFieldsCase &c)
{
    const int width = widthOf(c);
    const int height = heightOf(c);
    // Masks follow only the 40-byte header, as 12 bytes for three or 16 for four; the longer
    // headers hold them inside. Rgb565 thus starts its pixels at 14 + 40 + 12 = 66, and a 124-byte
    // header at 138.
    const int masksAfterHeader = c.headerSize == 40 ? (c.compression == 3 ? 12 : c.compression == 6 ? 16 : 0) : 0;
    const int pixelsAt = 14 + c.headerSize + masksAfterHeader;
    // Rows are padded to whole groups of 4 bytes: 256 pixels of 16 bits take 512 bytes, 61 pixels
    // of 32 bits take 244.
    const int rowBytes = (width * c.bitsPerPixel + 31) / 32 * 4;
    QByteArray bytes(pixelsAt + rowBytes * height, '\0');
    const auto put32 = [&](int at, std::uint32_t value) { qToLittleEndian(value, bytes.data() + at); };
    const auto put16 = [&](int at, std::uint16_t value) { qToLittleEndian(value, bytes.data() + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, std::uint32_t(bytes.size()));
    put32(10, std::uint32_t(pixelsAt));
    put32(14, std::uint32_t(c.headerSize));
    put32(18, std::uint32_t(width));
    // A negative height marks the rows as stored from the top down.
    put32(22, std::uint32_t(c.topDown ? -height : height));
    put16(26, 1);
    put16(28, std::uint16_t(c.bitsPerPixel));
    put32(30, c.compression);
    put32(34, std::uint32_t(rowBytes * height));
    // Offset 54 is right for both layouts: it is the end of a 40-byte header and also where the
    // longer headers keep their masks. A fourth mask is written only where there is room for it;
    // with a 40-byte header and compression 3 the pixels already start there.
    if (c.compression != 0)
        for (int channel = 0; channel < (c.headerSize > 40 || c.compression == 6 ? 4 : 3); ++channel)
            put32(54 + 4 * channel, c.masks[std::size_t(channel)]);
    if (c.headerSize > 40)
        put32(70, 0x73524742); // sRGB
    for (int y = 0; y < height; ++y) {
        // Bottom-up files keep the picture's top row last: of 256 rows, y = 0 is stored as row
        // 255.
        const int stored = c.topDown ? y : height - 1 - y;
        for (int x = 0; x < width; ++x) {
            const int at = pixelsAt + stored * rowBytes + x * c.bitsPerPixel / 8;
            if (c.bitsPerPixel == 16)
                put16(at, std::uint16_t(pixelAt(c, x, y)));
            else
                put32(at, pixelAt(c, x, y));
        }
    }
    return bytes;
}

// The channel under `mask` widened to 8 bits; `absent` for no mask.
long widened(std::uint32_t pixel, std::uint32_t mask, long absent)
{
    if (mask == 0)
        return absent;
    // The count of set bits is the channel's width only if the mask has no gaps. The shift is done
    // in 64 bits so that even a mask of 32 bits would not overflow it. For example, 2 in a 2-bit
    // channel becomes 2 * 255 / 3 = 170.
    const double largest = double((std::uint64_t(1) << std::popcount(mask)) - 1);
    return std::lround(double((pixel & mask) >> std::countr_zero(mask)) * 255 / largest);
}

raster::Colour expectedColour(const BitFieldsCase &c, std::uint32_t pixel)
{
    const auto masks = masksOf(c);
    // A missing alpha mask counts as fully opaque, so the background then has no effect, while a
    // missing colour mask below counts as 0.
    const long alpha = widened(pixel, masks[3], 255);
    // Alpha is rounded to 8 bits before the blend and the result is rounded again. A value of 90
    // at alpha 170 over a background of 255 gives (15300 + 21675) / 255 = 145.
    const auto over = [&](long value, std::uint8_t background) {
        return std::uint8_t(std::lround((value * alpha + background * (255 - alpha)) / 255.0));
    };
    const raster::Colour background = formats::TransparencyBackground;
    return raster::rgb(over(widened(pixel, masks[0], 0), raster::redOf(background)),
                         over(widened(pixel, masks[1], 0), raster::greenOf(background)),
                         over(widened(pixel, masks[2], 0), raster::blueOf(background)));
}

class BmpBitFieldsTest : public ::testing::TestWithParam<BitFieldsCase>
{
};

TEST_P(BmpBitFieldsTest, EachChannelAtItsFullRange)
{
    const BitFieldsCase &c = GetParam();
    const formats::DecodedPicture decoded = formats::decodePicture(bmpOf(c));
    ASSERT_TRUE(decoded.picture) << messages::failureReason(decoded.failure).toStdString();
    ASSERT_EQ(decoded.picture->width(), widthOf(c));
    ASSERT_EQ(decoded.picture->height(), heightOf(c));
    int wrong = 0;
    std::string first;
    for (int y = 0; y < heightOf(c); ++y)
        for (int x = 0; x < widthOf(c); ++x) {
            const raster::Colour expected = expectedColour(c, pixelAt(c, x, y));
            const raster::Colour actual = decoded.picture->pixel(x, y);
            // The counter goes up only on a mismatch, and only the first one is described, so a
            // broken decoder gives one message instead of thousands.
            if (actual != expected && wrong++ == 0)
                first = "pixel " + std::to_string(pixelAt(c, x, y)) + " is " + std::to_string(actual) + ", not " +
                        std::to_string(expected);
        }
    EXPECT_EQ(wrong, 0) << first;
}

// The cases vary the header size, row order, place of the alpha bits and channel width, from 1 bit
// (green in Rgb718Alpha7) to 20 (red in Rgb2010Bits2). Channels wider than 8 bits have to be
// scaled down with rounding, and NoGreenMask expects green to be 0 everywhere.
INSTANTIATE_TEST_SUITE_P(
    Table, BmpBitFieldsTest,
    ::testing::Values(
        BitFieldsCase{"Rgb555WithoutMasks", 16, 0, 40, {}},
        BitFieldsCase{"Rgb555", 16, 3, 40, {0x7C00, 0x03E0, 0x001F, 0}},
        BitFieldsCase{"Rgb565", 16, 3, 40, {0xF800, 0x07E0, 0x001F, 0}},
        BitFieldsCase{"Rgb565TopDown", 16, 3, 40, {0xF800, 0x07E0, 0x001F, 0}, true},
        BitFieldsCase{"Argb4444InAV5Header", 16, 3, 124, {0x0F00, 0x00F0, 0x000F, 0xF000}},
        BitFieldsCase{"Argb1555AlphaBitFields", 16, 6, 40, {0x7C00, 0x03E0, 0x001F, 0x8000}},
        BitFieldsCase{"Rgb444InAV4HeaderWithoutAlpha", 16, 3, 108, {0x0F00, 0x00F0, 0x000F, 0}},
        BitFieldsCase{"Rgb888", 32, 3, 40, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}},
        BitFieldsCase{"Rgb101010Alpha2", 32, 3, 124, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}},
        BitFieldsCase{"Rgb111110", 32, 3, 40, {0xFFE00000, 0x001FFC00, 0x000003FF, 0}},
        BitFieldsCase{"Alpha1Rgb101110", 32, 6, 40, {0x7FE00000, 0x001FFC00, 0x000003FF, 0x80000000}},
        BitFieldsCase{"Rgb718Alpha7", 32, 3, 124, {0x007F0000, 0x00008000, 0x00007F80, 0x0000007F}},
        BitFieldsCase{"Rgb2010Bits2", 32, 3, 40, {0xFFFFF000, 0x00000FFC, 0x00000003, 0}},
        BitFieldsCase{"NoGreenMask", 32, 3, 40, {0x00FF0000, 0, 0x000000FF, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

// The symptom the widening cures: white and the top of each channel.
TEST(BmpBitFieldsTest565, WhiteIsWhite)
{
    const BitFieldsCase c{"Rgb565", 16, 3, 40, {0xF800, 0x07E0, 0x001F, 0}};
    const formats::DecodedPicture decoded = formats::decodePicture(bmpOf(c));
    ASSERT_TRUE(decoded.picture);
    // Position (255, 255) holds 255 * 256 + 255 = 0xFFFF, all three channels full.
    EXPECT_EQ(decoded.picture->pixel(255, 255), raster::rgb(255, 255, 255));
    EXPECT_EQ(decoded.picture->pixel(0, 248), raster::rgb(255, 0, 0));  // 0xF800
    EXPECT_EQ(decoded.picture->pixel(224, 7), raster::rgb(0, 255, 0));  // 0x07E0
    EXPECT_EQ(decoded.picture->pixel(31, 0), raster::rgb(0, 0, 255));   // 0x001F
    EXPECT_EQ(decoded.picture->pixel(16, 0), raster::rgb(0, 0, 132));   // 16·255/31 = 131.6
}

TEST(BmpBitFieldsRefusalTest, CutShortAMaskWithGapsOrLyingHeaders)
{
    const BitFieldsCase c{"Rgb565", 16, 3, 40, {0xF800, 0x07E0, 0x001F, 0}};
    const QByteArray whole = bmpOf(c);
    // A single missing byte at the end is enough for the file to be refused.
    EXPECT_EQ(messages::failureReason(formats::decodePicture(whole.left(whole.size() - 1)).failure),
              QStringLiteral("the picture is damaged (part of it is missing)"));
    // Red takes bit 0 apart from its other bits, and blue gives that bit up, so the masks do not
    // overlap and the gap alone is at issue.
    const BitFieldsCase gaps{"Gaps", 16, 3, 40, {0xF801, 0x07E0, 0x001E, 0}};
    EXPECT_EQ(messages::failureReason(formats::decodePicture(bmpOf(gaps)).failure),
              QStringLiteral("the picture is damaged (a BMP colour mask with gaps)"));

    // Headers that lie: the pixels said to start at the file's first byte,
    // or among the masks, would show the headers as colours; a negative
    // width is no width.
    for (const quint32 pixelsAt : {0u, 14u + 40u + 4u}) {
        QByteArray lying = whole;
        qToLittleEndian(pixelsAt, lying.data() + 10);
        EXPECT_EQ(messages::failureReason(formats::decodePicture(lying).failure),
                  QStringLiteral("the picture is damaged (the BMP's pixels start within its headers)"))
            << pixelsAt;
    }
    // Starts again from the intact file, so the width at offset 18, now -256, is the only field
    // changed.
    QByteArray negative = whole;
    qToLittleEndian(qint32(-widthOf(c)), negative.data() + 18);
    EXPECT_EQ(messages::failureReason(formats::decodePicture(negative).failure),
              QStringLiteral("the picture is damaged (a BMP of negative width)"));
}

} // namespace
