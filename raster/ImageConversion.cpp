/*
 * Converts between QImage, whose 32-bit pixels keep red in bits 16 to 23, and Raster, whose
 * colours keep it in the low byte. To lay an image over a background, rasterOver() picks an 8-bit
 * or 16-bit working format, and compositeRows() brings one row at a time to it, applies the colour
 * transform and blends through over(). The remaining functions take no background and copy pixel
 * by pixel; one of them turns the Transparent word into alpha 0.
 */
#include "ImageConversion.h"

#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster {

namespace {

// `value` at `alpha` over `background`, all 8-bit.
constexpr std::uint8_t blended(std::uint32_t value, std::uint32_t alpha, std::uint32_t background)
{
    // The 127 rounds to the nearest: 200 at alpha 130 over 0 is (26000 + 127) / 255 = 102, where
    // plain division gives 101.
    return std::uint8_t((value * alpha + background * (255 - alpha) + 127) / 255);
}

// A 16-bit `value` at a 16-bit `alpha` over an 8-bit `background`: the
// 8-bit result is exactly (value·alpha + 257·background·(65535 − alpha)) /
// (257·65535), rounded here once.
constexpr std::uint8_t blended16(std::uint64_t value, std::uint64_t alpha, std::uint64_t background)
{
    constexpr std::uint64_t whole = 257 * 65535;
    // The sum needs 64 bits: full value at full alpha is 65535 * 65535 + 8421247 = 4303257472,
    // just past 32 bits, and divides to 255.
    return std::uint8_t((value * alpha + 257 * background * (65535 - alpha) + whole / 2) / whole);
}

// The formats whose channels hold more than 8 bits.
bool deeperThan8Bits(QImage::Format format)
{
    // A format not listed is narrowed to 8 bits a channel before it is blended.
    switch (format) {
    case QImage::Format_BGR30:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_RGB30:
    case QImage::Format_A2RGB30_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return true;
    default:
        return false;
    }
}

// Row `y` of `image` as an image of its own, sharing its pixels.
QImage rowOf(const QImage &image, int y)
{
    // The pixels are borrowed, so `image` must outlive the row; being const, they are copied by
    // QImage before any write.
    QImage row(image.constScanLine(y), image.width(), 1, image.bytesPerLine(), image.format());
    // An indexed format's pixels are only positions in this table, and the new image starts
    // without one.
    row.setColorTable(image.colorTable());
    return row;
}

// A row of opaque RGB32 pixels as colours: red and blue trade places and
// alpha goes, four pixels a step where SSE2 is there.
void opaqueRow(const QRgb *in, Colour *out, int width)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i green = _mm_set1_epi32(0x0000FF00);
    const __m128i low = _mm_set1_epi32(0x000000FF);
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x));
        // For example, 0xFF102030 gives red 0x10, green 0x2000 and blue 0x300000, together
        // 0x00302010.
        const __m128i red = _mm_and_si128(_mm_srli_epi32(pixels, 16), low);
        const __m128i blue = _mm_slli_epi32(_mm_and_si128(pixels, low), 16);
        const __m128i colours = _mm_or_si128(_mm_or_si128(red, blue), _mm_and_si128(pixels, green));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), colours);
    }
#endif
    // Finishes the last one to three pixels, or does the whole row without SSE2.
    for (; x < width; ++x)
        out[x] = fromQRgb(in[x]);
}

// `Pixel` and `rowFormat` must agree: QRgb with ARGB32, QRgba64 with RGBA64, both with straight
// alpha as over() expects. `raster` must have the image's size.
template<typename Pixel>
void compositeRows(const QImage &image, QImage::Format rowFormat, const QColorTransform &colours, Colour background,
                   Raster &raster)
{
    // These hold their pixels as the row format does, opaque ones at full
    // alpha; converted colours are written to a row of their own.
    const bool direct = colours.isIdentity() &&
                        (image.format() == rowFormat ||
                         (rowFormat == QImage::Format_ARGB32 && image.format() == QImage::Format_RGB32) ||
                         (rowFormat == QImage::Format_RGBA64 && image.format() == QImage::Format_RGBX64));
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        QImage row = direct ? QImage() : rowOf(image, y).convertToFormat(rowFormat);
        // A transform that is not the identity makes `direct` false, so `row` holds pixels here.
        if (!colours.isIdentity())
            row.applyColorTransform(colours);
        const auto *in = reinterpret_cast<const Pixel *>(direct ? image.constScanLine(y) : row.constScanLine(0));
        Colour *out = raster.row(y);
        // Decided at compile time, because opaqueRow() takes no 16-bit pixels.
        if constexpr (std::is_same_v<Pixel, QRgb>) {
            // Opaque pixels, as a photograph's are, need no blending.
            if (direct && !image.hasAlphaChannel()) {
                opaqueRow(in, out, width);
                continue;
            }
        }
        for (int x = 0; x < width; ++x)
            out[x] = over(in[x], background);
    }
}

} // namespace

Colour over(QRgb straight, Colour background)
{
    const std::uint32_t alpha = qAlpha(straight);
    // A shortcut that changes no result: blended() at full alpha gives (v * 255 + 127) / 255 = v.
    if (alpha == 255)
        return rgb(std::uint8_t(qRed(straight)), std::uint8_t(qGreen(straight)), std::uint8_t(qBlue(straight)));
    return rgb(blended(std::uint32_t(qRed(straight)), alpha, redOf(background)),
               blended(std::uint32_t(qGreen(straight)), alpha, greenOf(background)),
               blended(std::uint32_t(qBlue(straight)), alpha, blueOf(background)));
}

Colour over(QRgba64 straight, Colour background)
{
    // At alpha 0 the blend gives back the background exactly, since 257 * b * 65535 is b times the
    // divisor.
    const std::uint64_t alpha = straight.alpha();
    return rgb(blended16(straight.red(), alpha, redOf(background)), blended16(straight.green(), alpha, greenOf(background)),
               blended16(straight.blue(), alpha, blueOf(background)));
}

Raster rasterOver(const QImage &image, Colour background, const QColorTransform &colours)
{
    // Every pixel is written next.
    Raster raster = Raster::uninitialised(image.width(), image.height());
    // Deep images keep 16 bits through the transform, so that over() rounds to 8 bits once, at the
    // end.
    if (deeperThan8Bits(image.format()))
        compositeRows<QRgba64>(image, QImage::Format_RGBA64, colours, background, raster);
    else
        compositeRows<QRgb>(image, QImage::Format_ARGB32, colours, background, raster);
    return raster;
}

Raster rasterFromImage(const QImage &image)
{
    // Leaves the loop a single pixel layout to read, whatever the image's format.
    const QImage converted = image.convertToFormat(QImage::Format_RGB32);
    Raster raster(converted.width(), converted.height());
    for (int y = 0; y < converted.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(converted.constScanLine(y));
        Colour *out = raster.row(y);
        for (int x = 0; x < converted.width(); ++x)
            out[x] = rgb(std::uint8_t(qRed(line[x])), std::uint8_t(qGreen(line[x])), std::uint8_t(qBlue(line[x])));
    }
    return raster;
}

QImage imageFromRaster(const Raster &raster)
{
    return imageFromRaster(raster, raster.rect());
}

QImage imageFromRaster(const Raster &raster, const QRect &area)
{
    // Nothing below clips, and a build with NDEBUG drops this check, so callers must keep `area`
    // inside the raster.
    assert(raster.rect().contains(area) || area.isEmpty());
    QImage image(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        // With an area starting at (10, 20), image pixel (0, 0) comes from raster pixel (10, 20).
        const Colour *in = raster.row(area.top() + y) + area.left();
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < area.width(); ++x)
            line[x] = toQRgb(in[x]);
    }
    return image;
}

QImage imageWithTransparencyFromRaster(const Raster &raster)
{
    QImage image(raster.width(), raster.height(), QImage::Format_ARGB32);
    for (int y = 0; y < raster.height(); ++y) {
        const Colour *in = raster.row(y);
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // The whole word is compared, so black, 0x00000000, is not taken for Transparent,
        // 0xFF000000.
        for (int x = 0; x < raster.width(); ++x)
            line[x] = in[x] == Transparent ? qRgba(0, 0, 0, 0) : toQRgb(in[x]);
    }
    return image;
}

} // namespace raster
