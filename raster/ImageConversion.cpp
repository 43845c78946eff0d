#include "ImageConversion.h"

namespace platform {

namespace {

constexpr QRgb toQRgb(Colour colour)
{
    return qRgb(redOf(colour), greenOf(colour), blueOf(colour));
}

} // namespace

Raster rasterFromImage(const QImage &image)
{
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
    assert(raster.rect().contains(area) || area.isEmpty());
    QImage image(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        const Colour *in = raster.row(area.top() + y) + area.left();
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < area.width(); ++x)
            line[x] = toQRgb(in[x]);
    }
    return image;
}

} // namespace platform
