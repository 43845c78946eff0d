#pragma once

#include "Raster.h"

#include <QColorTransform>
#include <QImage>
#include <QRgba64>
#include <QString>

namespace raster {

// Qt's opaque RGB32 pixel, 0xFFRRGGBB, of a colour.
constexpr QRgb toQRgb(Colour colour)
{
    return qRgb(redOf(colour), greenOf(colour), blueOf(colour));
}

// The colour of an RGB32 pixel, alpha dropped.
constexpr Colour fromQRgb(QRgb rgb)
{
    return Colour(qRed(rgb)) | Colour(qGreen(rgb)) << 8 | Colour(qBlue(rgb)) << 16;
}

// The pixels of `image` as a raster, alpha dropped.
Raster rasterFromImage(const QImage &image);

// A straight (not premultiplied) colour composited over `background`: each
// channel c·a + b·(1 − a), a the colour's alpha from 0 to 1, rounded to
// the nearest 8-bit value. Alpha 0 gives the background, full alpha the
// colour; 16-bit channels are blended before they are rounded.
Colour over(QRgb straight, Colour background);
Colour over(QRgba64 straight, Colour background);

// The pixels of `image` composited over `background` (see over()), at 16
// bits a channel for the formats that hold more than 8. Converted a row at
// a time: Qt converting a large picture whole would start threads of its
// own, which the decoder process may not. Unless `colours` is the identity,
// it converts each row's straight colours (to sRGB, say) before they are
// composited, at the same depth.
Raster rasterOver(const QImage &image, Colour background, const QColorTransform &colours = {});

// `raster` as an opaque QImage::Format_RGB32 image.
QImage imageFromRaster(const Raster &raster);

// `raster` as a QImage::Format_ARGB32 image: each Transparent word (Colour.h)
// transparent black, every colour opaque.
QImage imageWithTransparencyFromRaster(const Raster &raster);

// The `area` of `raster` as an opaque QImage::Format_RGB32 image. Callers
// clip: `area` lies inside the raster.
QImage imageFromRaster(const Raster &raster, const QRect &area);

} // namespace raster
