#pragma once

#include "DecodedPicture.h"

#include <QByteArray>

namespace formats {

// Whether Qt's PNG reader gets `png` wrong: for a 16-bit RGB PNG with a
// transparent colour (a tRNS chunk), Qt 6's reader lays out RGBA at 16 bits
// a channel but is given RGB, so that every pixel after the first is
// shifted and the last quarter of each row is left unwritten. `png` is a
// PNG whose chunks structuralProblem() has walked.
bool qtMisreadsPng(const QByteArray &png);

// Decodes `png` with libpng directly: every colour type and depth expanded
// to 16-bit RGBA (a transparent colour to alpha 0) and composited over
// `background` (raster::over()). A libpng error refuses it, and so does a
// warning, except one about an ancillary chunk (see DecoderMessages).
DecodedPicture decodePngWithLibpng(const QByteArray &png, raster::Colour background);

} // namespace formats
