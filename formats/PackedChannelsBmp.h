#pragma once

#include "BmpLayout.h"

#include "raster/Raster.h"

#include <QByteArray>

namespace formats {

// Decodes a BMP of packed channels (BmpLayout::packedChannels) itself,
// rather than through Qt's reader, which widens a channel of fewer than 8
// bits by shifting it: a channel of n bits, v under its mask, is widened to
// 8 as v·255/(2ⁿ − 1), rounded, so that the largest value is full
// intensity, and a channel of more than 8 bits narrowed the same way. With
// an alpha mask, each pixel is composited over `background`
// (raster::over()); a zero mask gives a zero channel, or full alpha.
//
// The file must hold every row its header declares and each mask must be
// one run of bits, as structuralProblem() checks.
raster::Raster decodePackedChannelsBmp(const QByteArray &bytes, const BmpLayout &layout,
                                         raster::Colour background);

} // namespace formats
