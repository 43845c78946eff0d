#pragma once

#include "TurnedPicture.h"

#include <QSize>

#include <cstdint>

namespace drawing {

// Draws view rows top to bottom - 1 of `picture`, a render into a view of
// `view` pixels, into `band`, which holds just those rows (from column 0,
// view.width() to a row): the pixels are those of the same rows after a
// render into the whole view (cleared to black) and, unless `background` is
// black, TurnedPicture::fillAround() with `background`, which may be
// raster::Transparent. Several threads may each draw a band of their own
// at once.
void drawViewBand(const TurnedPicture &picture, raster::Colour *band, QSize view, int top, int bottom,
                  std::uint32_t background);

} // namespace drawing
