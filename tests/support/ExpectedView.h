#pragma once

#include "raster/Raster.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <string>
#include <vector>

namespace testsupport {

// The built-in picture, decoded straight from the resource with QImage,
// apart from the program's own conversion.
QImage builtInImage();

// The colour of `image`'s pixel as 0x00BBGGRR.
raster::Colour colourAt(const QImage &image, int x, int y);

// `image`'s pixels as a raster, read with QImage, apart from the program's
// own conversion.
raster::Raster rasterOf(const QImage &image);
// `raster` as an RGB32 image, set pixel by pixel (not through the
// program's own conversion).
QImage imageOf(const raster::Raster &raster);

// What the view shows right after start-up, worked out from the built-in
// picture: black, with rows 0 to 98 of the source's 133 x 101 client area
// copied to (19, 35).
raster::Raster expectedStartupView();

// The positions where two rasters of one size differ.
std::vector<QPoint> differences(const raster::Raster &a, const raster::Raster &b);

// A short description of the first differences, for failure messages.
std::string describeDifferences(const raster::Raster &actual, const raster::Raster &expected);

// The pixels of the closed rectangle outline with corners `corners`.
std::vector<QPoint> rectangleOutline(const QRect &corners);

// `raster` with every pixel at `positions` inverted.
raster::Raster withInverted(raster::Raster raster, const std::vector<QPoint> &positions);

} // namespace testsupport
