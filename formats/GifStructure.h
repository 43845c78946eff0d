#pragma once

#include "DeclaredSizes.h"
#include "FileBytes.h"

#include <QString>

namespace formats {

// Walks a GIF: the logical screen and every frame (its decoder allocates
// the screen) against the limits, each frame's codes for its pixels
// (GifPixels.h), and the blocks up to the trailer. Empty when it may be
// decoded, or why not.
QString gifProblem(const FileBytes &gif, DeclaredSizes &sizes);

} // namespace formats
