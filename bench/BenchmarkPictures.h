#pragma once

#include "window/MainWindowDefinition.h"
#include "raster/Raster.h"

namespace bench {

// The angle, in degrees, by which every benchmark turns its picture.
constexpr int TurnDegrees = 30;

// The picture a benchmark of width `width` turns: the built-in one for 133,
// a synthetic one of 4000 x 3000 pixels for 4000, else a synthetic one of
// `width` x 3/4 of it (1024 x 768, say).
raster::Raster pictureOfWidth(int width);

// The source box a window for `picture` has: the built-in picture keeps the
// definition's; any other gets a box whose client area is the picture's
// size, with the same 2-pixel border a side.
window::SourceBox sourceBoxFor(const raster::Raster &picture);

// The window's definition for `picture`, with sourceBoxFor() its source box.
window::MainWindowDefinition definitionFor(const raster::Raster &picture);

// Source pixels the render draws from a source box whose client area is
// `clientWidth` x `clientHeight`.
std::int64_t renderedSourcePixels(int clientWidth, int clientHeight);

} // namespace bench
