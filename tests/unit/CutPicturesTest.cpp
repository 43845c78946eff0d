// Pictures cut short anywhere, decoded once: the structure walks and the
// decoders' own reports refuse every cut, in every format whose file ends
// with pixels or a marker that follows them; the whole file opens.
#include "formats/PictureDecoder.h"
#include "hostile/HostileFiles.h"
#include "messages/FailureReason.h"
#include "pictures/LibpngFiles.h"

#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// An 8-bit run-length coded BMP of `width` x `height` (width a multiple of
// 4): each row alternates runs of 3 and absolute runs of 3, then ends;
// the picture ends after the last row.
QByteArray rle8Bmp(int width, int height)
{
    QByteArray codes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += 4) {
            codes += QByteArray("\x01", 1) + char(x * 7 + y);
            codes += QByteArray("\x00\x03", 2) + char(x) + char(y) + char(x ^ y) + '\0';
        }
        codes += QByteArray("\x00\x00", 2);
    }
    codes += QByteArray("\x00\x01", 2);
    const int pixelsAt = 54 + 256 * 4;
    QByteArray bytes(pixelsAt, '\0');
    const auto put32 = [&](int at, std::uint32_t value) { qToLittleEndian(value, bytes.data() + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, std::uint32_t(pixelsAt + codes.size()));
    put32(10, pixelsAt);
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    qToLittleEndian(std::uint16_t(1), bytes.data() + 26);
    qToLittleEndian(std::uint16_t(8), bytes.data() + 28);
    put32(30, 1);
    put32(34, std::uint32_t(codes.size()));
    put32(46, 256);
    for (int entry = 0; entry < 256; ++entry)
        put32(54 + 4 * entry, std::uint32_t(entry * 0x010307));
    return bytes + codes;
}

struct CutCase
{
    const char *name;
    std::function<QByteArray()> whole;

    friend void PrintTo(const CutCase &value, std::ostream *out) { *out << value.name; }
};

class CutPicturesTest : public ::testing::TestWithParam<CutCase>
{
};

TEST_P(CutPicturesTest, EveryCutIsRefusedAndTheWholeOpens)
{
    const QByteArray whole = GetParam().whole();
    const formats::DecodedPicture decoded = formats::decodePicture(whole);
    ASSERT_TRUE(decoded.picture) << messages::failureReason(decoded.failure).toStdString();
    // Every byte near the end, where the last pixels and markers lie;
    // spread out before.
    const qsizetype step = std::max<qsizetype>(1, whole.size() / 200);
    for (qsizetype length = 1; length < whole.size(); length += length < whole.size() - 64 ? step : 1) {
        const formats::DecodedPicture cut = formats::decodePicture(whole.left(length));
        EXPECT_FALSE(cut.picture) << "cut to " << length << " of " << whole.size() << " bytes, it opens";
    }
}

const QImage Noise = hostile::noise(37, 23);

INSTANTIATE_TEST_SUITE_P(
    Table, CutPicturesTest,
    ::testing::Values(
        CutCase{"Png", [] { return hostile::encoded(Noise, "png"); }},
        CutCase{"Png16BitRgbWithTransparentColour", [] { return testpictures::pngOf({2, 16, true, false}); }},
        CutCase{"Png16BitRgbWithTransparentColourInterlaced", [] { return testpictures::pngOf({2, 16, true, true}); }},
        CutCase{"Png1BitGrey", [] { return testpictures::pngOf({0, 1, false, false}); }},
        CutCase{"Png2BitPaletteWithAlphaInterlaced", [] { return testpictures::pngOf({3, 2, true, true}); }},
        CutCase{"Png16BitRgba", [] { return testpictures::pngOf({6, 16, false, false}); }},
        CutCase{"Bmp24", [] { return hostile::encoded(Noise, "bmp"); }},
        CutCase{"Bmp8Palette", [] { return hostile::encoded(Noise.convertToFormat(QImage::Format_Indexed8), "bmp"); }},
        CutCase{"Bmp1", [] { return hostile::encoded(Noise.convertToFormat(QImage::Format_Mono), "bmp"); }},
        CutCase{"Bmp32", [] { return hostile::encoded(Noise.convertToFormat(QImage::Format_ARGB32), "bmp"); }},
        CutCase{"BmpRle8", [] { return rle8Bmp(36, 23); }},
        CutCase{"Gif", [] { return hostile::gif(Noise); }},
        CutCase{"Jpeg", [] { return hostile::encoded(Noise, "jpeg"); }},
        CutCase{"ProgressiveJpeg", [] { return hostile::encoded(Noise, "jpeg", true); }},
        CutCase{"Ico", [] { return hostile::encoded(Noise, "ico"); }},
        CutCase{"Ppm", [] { return hostile::encoded(Noise, "ppm"); }},
        CutCase{"Pbm", [] { return hostile::encoded(Noise, "pbm"); }}),
    [](const auto &info) { return std::string(info.param.name); });

// Where the end marker lies matters, not the last bytes: bytes may follow
// it, and a segment may hold a whole JPEG of its own (a thumbnail).
TEST(JpegEndTest, FoundByFollowingTheSegments)
{
    const QByteArray jpeg = hostile::encoded(Noise, "jpeg");
    EXPECT_TRUE(formats::decodePicture(jpeg + QByteArray(100, '\x55')).picture) << "bytes after the end marker";

    const QByteArray thumbnail = hostile::encoded(hostile::noise(4, 3), "jpeg");
    QByteArray length(2, '\0');
    qToBigEndian(std::uint16_t(2 + 6 + thumbnail.size()), length.data());
    const QByteArray segment = QByteArray("\xFF\xE1", 2) + length + QByteArray("Thumb\0", 6) + thumbnail;
    const QByteArray withThumbnail = jpeg.left(2) + segment + jpeg.mid(2);
    EXPECT_TRUE(formats::decodePicture(withThumbnail).picture) << "a thumbnail in a segment";
    EXPECT_FALSE(formats::decodePicture(withThumbnail.left(2 + segment.size() + 400)).picture)
        << "cut after the thumbnail's end marker";
}

} // namespace
