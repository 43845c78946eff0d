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

// Writes `raster` to the file at `path` in the format its extension names
// (PNG when it names none Qt writes). The file appears whole or not at all:
// it is written beside and moved into place once complete. Returns an empty
// string, or why it could not be written.
QString writeRasterFile(const Raster &raster, const QString &path);

} // namespace platform
