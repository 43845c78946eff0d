#pragma once

#include "raster/Raster.h"

#include <QImage>
#include <QRect>

namespace platform {

// The `part` of `raster` shown magnified by the whole factor
// `magnification` (2 or more), as an opaque QImage::Format_RGB32 image of
// part's size: shown pixel (x, y) is pixel (x / magnification,
// y / magnification), each pixel an exact block of magnification x
// magnification shown pixels, with nothing blended. Callers clip: `part`
// lies inside the raster's shown size, its size times the magnification.
QImage magnifiedImage(const raster::Raster &raster, int magnification, const QRect &part);

} // namespace platform
