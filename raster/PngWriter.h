#pragma once

#include "Raster.h"

#include <QString>

class QIODevice;

namespace platform {

// Writes `raster` as an 8-bit RGB PNG to `device`, tuned for the large,
// mostly black pictures a render makes: each row filtered by its left
// neighbour and deflated at level 1 with run-length matching, which is
// several times faster than Qt's PNG writer at a smaller size. Returns an
// empty string, or why it failed.
QString writePng(const Raster &raster, QIODevice &device);

} // namespace platform
