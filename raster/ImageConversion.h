#pragma once

#include "Raster.h"

#include <QImage>
#include <QString>

namespace platform {

// The pixels of `image` as a raster, alpha dropped.
Raster rasterFromImage(const QImage &image);

// `raster` as an opaque QImage::Format_RGB32 image.
QImage imageFromRaster(const Raster &raster);

// The `area` of `raster` as an opaque QImage::Format_RGB32 image. Callers
// clip: `area` lies inside the raster.
QImage imageFromRaster(const Raster &raster, const QRect &area);

} // namespace platform
