#pragma once

#include "DecodedPicture.h"

#include <QByteArray>

namespace formats {

// Decodes the first image of `tiff` with libtiff directly, through its RGBA
// route (8 bits a channel, every photometric, compression and tile layout
// libtiff handles), for the TIFFs Qt's reader fails on: tiled ones, a
// pyramid's among them. The pixels are turned upright by the file's
// Orientation tag and composited over `background`. A libtiff message
// about damage refuses it (LibtiffMessages.h), and so does one saying the
// layout is not supported (FailureKind::NotSupported). `tiff` is a TIFF
// whose first directory tiffProblem() has read.
DecodedPicture decodeTiffWithLibtiff(const QByteArray &tiff, raster::Colour background);

} // namespace formats
