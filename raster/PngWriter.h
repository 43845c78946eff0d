#pragma once

#include "PngPieces.h"
#include "Raster.h"

#include <QString>

class QIODevice;

namespace raster {

// Writes `raster` as an 8-bit PNG to `device`, tuned for the large, mostly
// black pictures a render makes: cut into pieces of rows as
// pngRowsPerPiece() says, each filtered by its left neighbour and deflated
// at level 1 with run-length matching, which is several times faster than
// Qt's PNG writer at a smaller size. With `threads` above 1, pieces are
// deflated at once on as many threads; the bytes are the same on any
// number. `rowsPerPiece`, when above 0, cuts it otherwise (for tests of
// the cut). Returns an empty string, or why it failed.
QString writePng(const Raster &raster, QIODevice &device, int threads = 1,
                 PngChannels channels = PngChannels::Rgb, int rowsPerPiece = 0);

} // namespace raster
