#pragma once

#include "raster/Raster.h"

namespace window {

// The photograph built into the window's definition (133 x 100 pixels,
// 8 bits per pixel with a 256-entry palette), decoded from the program's
// resources.
raster::Raster builtInPicture();

} // namespace window
