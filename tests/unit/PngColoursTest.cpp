// Every kind of PNG, made by libpng, decoded by the program and compared
// pixel for pixel with libpng's own decode composited over the background
// by the blend worked out here.
#include "formats/PictureDecoder.h"
#include "messages/FailureReason.h"
#include "pictures/LibpngFiles.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testpictures::PngKind;

// c·a + b·(1 − a) at full precision, rounded once.
std::uint8_t blended(std::uint16_t value, std::uint16_t alpha, std::uint8_t background)
{
    // Both parts are weighted by a and 1 − a, so the sum stays between 0 and 1 and the result fits
    // a byte. For a value of 65535, an alpha of 32896 (128 of 255) and a background of 240, a is
    // 0.50196, the sum is 0.50196 + 0.46874 = 0.97070, and 255 times that is 247.53, which rounds
    // to 248.
    const double a = alpha / 65535.0;
    return std::uint8_t(std::lround(255.0 * (value / 65535.0 * a + background / 255.0 * (1 - a))));
}

// Takes the reference's samples as red, green, blue and alpha of 16 bits each, with the colour not
// yet multiplied by its alpha: blended does that, and doing it twice would darken every partly
// transparent pixel.
raster::Colour expectedColour(const testpictures::Rgba16 &pixel)
{
    const raster::Colour background = formats::TransparencyBackground;
    return raster::rgb(blended(pixel[0], pixel[3], raster::redOf(background)),
                         blended(pixel[1], pixel[3], raster::greenOf(background)),
                         blended(pixel[2], pixel[3], raster::blueOf(background)));
}

std::string describe(raster::Colour colour)
{
    return std::to_string(raster::redOf(colour)) + "," + std::to_string(raster::greenOf(colour)) + "," +
           std::to_string(raster::blueOf(colour));
}

// The pixels where the program's decode of `png` differs from the
// reference, described; the reference must open it.
void expectReferenceColours(const QByteArray &png)
{
    // The reference comes first, so that a badly made test picture is reported as such and not as
    // a failure of the decoder. Each ASSERT also guards the dereference after it, but leaves this
    // function only: a caller would go on.
    const auto reference = testpictures::referenceDecode(png);
    ASSERT_TRUE(reference) << "libpng refuses the test's own picture";
    const formats::DecodedPicture decoded = formats::decodePicture(png);
    ASSERT_TRUE(decoded.picture) << messages::failureReason(decoded.failure).toStdString();
    const raster::Raster &picture = *decoded.picture;
    ASSERT_EQ(picture.width(), reference->width);
    ASSERT_EQ(picture.height(), reference->height);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // The reference holds its rows one after another without padding, so pixel (x, y) is
            // at y · width + x. The two size checks above keep that index in range for both
            // pictures.
            const raster::Colour expected = expectedColour(reference->pixels[std::size_t(y * reference->width + x)]);
            // The count goes up only where the colours differ, since && stops before it otherwise.
            // It is zero only at the first difference in row order, so one pixel is described
            // while the rest are merely counted.
            if (picture.pixel(x, y) != expected && wrong++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + describe(picture.pixel(x, y)) +
                        ", not " + describe(expected);
        }
    EXPECT_EQ(wrong, 0) << first;
}

// Goes through the bit depths PNG allows for each colour type, with and without tRNS and
// interlacing. Grey gives 5 · 2 · 2 = 20 kinds, RGB 8, palette 16, and the two types with an alpha
// channel 4 each, as they may not carry tRNS: 52 in all.
std::vector<PngKind> everyKind()
{
    const struct
    {
        int colourType;
        std::vector<int> depths;
        bool transparency; // whether tRNS is allowed
    } types[] = {
        {0, {1, 2, 4, 8, 16}, true}, {2, {8, 16}, true}, {3, {1, 2, 4, 8}, true}, {4, {8, 16}, false}, {6, {8, 16}, false},
    };
    std::vector<PngKind> kinds;
    for (const auto &type : types)
        for (const int depth : type.depths)
            for (const bool transparency : {false, true})
                for (const bool interlaced : {false, true})
                    if (type.transparency || !transparency)
                        kinds.push_back({type.colourType, depth, transparency, interlaced});
    return kinds;
}

class PngColoursTest : public ::testing::TestWithParam<PngKind>
{
};

TEST_P(PngColoursTest, OpensWithTheColoursLibpngReadsOverTheBackground)
{
    expectReferenceColours(testpictures::pngOf(GetParam()));
}

// Chunks that leave the pixels as they are: a background colour (the
// program keeps its own), a gamma, text and a private chunk.
TEST_P(PngColoursTest, AncillaryChunksChangeNothing)
{
    QByteArray png = testpictures::pngOf(GetParam());
    png = testpictures::withChunkBeforePixels(png, "gAMA", QByteArray("\x00\x00\xB1\x8F", 4));
    // The length is given because a zero byte parts the keyword from the text, and a plain C
    // string would end there: 7 + 1 + 16 = 24 bytes.
    png = testpictures::withChunkBeforePixels(png, "tEXt", QByteArray("Comment\0made by the test", 24));
    png = testpictures::withChunkBeforePixels(png, "prVt", QByteArray("private"));
    // The form of bKGD follows the colour type: one byte of palette index, one 16-bit grey sample,
    // or three 16-bit samples for red, green and blue. A chunk of the wrong length would be
    // malformed, and so no test of a valid file.
    if (GetParam().colourType == 3)
        png = testpictures::withChunkBeforePixels(png, "bKGD", QByteArray(1, '\1'));
    else if (GetParam().colourType == 0 || GetParam().colourType == 4)
        png = testpictures::withChunkBeforePixels(png, "bKGD", QByteArray(2, '\0'));
    else
        png = testpictures::withChunkBeforePixels(png, "bKGD", QByteArray(6, '\0'));
    expectReferenceColours(png);
}

// GoogleTest needs names that are unique and made of letters and digits, so each field that tells
// two kinds apart goes in. The table is indexed by colour type; 1 and 5 are no PNG types and
// everyKind gives neither. Type 3 at 4 bits with both flags becomes Palette4TrnsInterlaced.
std::string nameOf(const ::testing::TestParamInfo<PngKind> &info)
{
    const PngKind &kind = info.param;
    const char *types[] = {"Grey", "", "Rgb", "Palette", "GreyAlpha", "", "Rgba"};
    return std::string(types[kind.colourType]) + std::to_string(kind.bitDepth) + (kind.transparency ? "Trns" : "") +
           (kind.interlaced ? "Interlaced" : "");
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PngColoursTest, ::testing::ValuesIn(everyKind()), nameOf);

// Alpha 0 shows only the background, whatever colour the file keeps under
// it; the partly transparent pixels blend.
TEST(TransparentPixelsTest, ShowTheBackgroundAndNotTheColourTheyHide)
{
    // The format must be the one that is not premultiplied: a premultiplied pixel of alpha 0 could
    // not keep the red that the left half hides.
    QImage image(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, x < 20 ? qRgba(255, 0, 0, 0) : qRgba(128, 128, 128, 255));
    image.setPixel(39, 0, qRgba(0, 0, 255, 128));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "png").write(image));
    const auto reference = testpictures::referenceDecode(png);
    ASSERT_TRUE(reference);
    // Checks the premise on the file itself. Had the writer dropped the hidden red, the count
    // below could be zero without showing that the decoder covers it.
    ASSERT_EQ(reference->pixels[0], (testpictures::Rgba16{65535, 0, 0, 0})) << "the file does not hide red";

    const formats::DecodedPicture decoded = formats::decodePicture(png);
    ASSERT_TRUE(decoded.picture) << messages::failureReason(decoded.failure).toStdString();
    int red = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x)
            red += decoded.picture->pixel(x, y) != formats::TransparencyBackground;
    EXPECT_EQ(red, 0) << "transparent pixels show something other than the background";
    EXPECT_EQ(decoded.picture->pixel(20, 0), raster::rgb(128, 128, 128));
    // 240·127/255 rounded for red and green; (255·128 + 240·127)/255 for blue.
    EXPECT_EQ(decoded.picture->pixel(39, 0), raster::rgb(120, 120, 248));
}

} // namespace
