#pragma once

#include "raster/Raster.h"

#include <QByteArray>

#include <optional>

namespace platform {

// Puts `raster` on the system clipboard as a picture: as PNG bytes, and as
// an image that other programs may ask for in any format Qt writes.
void putPictureOnClipboard(const raster::Raster &raster);

// The picture on the system clipboard as the bytes of a picture file, PNG
// when the clipboard offers it, as it was put there: not yet decoded, so
// that it is read with the same checks as a file. Nothing if the clipboard
// holds no picture.
std::optional<QByteArray> pictureOnClipboard();

} // namespace platform
