#pragma once

#include "Raster.h"

#include <QString>

class QIODevice;

namespace raster {

// Writes `raster` as an 8-bit RGB PNG to `device`, tuned for the large,
// mostly black pictures a render makes: each row filtered by its left
// neighbour and deflated at level 1 with run-length matching, which is
// several times faster than Qt's PNG writer at a smaller size. With
// `threads` above 1, bands of rows are deflated at once on as many threads
// and joined into the one stream a PNG holds. Returns an empty string, or
// why it failed.
QString writePng(const Raster &raster, QIODevice &device, int threads = 1);

} // namespace raster
