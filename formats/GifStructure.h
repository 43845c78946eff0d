#pragma once

#include "DeclaredSizes.h"
#include "FileBytes.h"
#include "Refusals.h"

namespace formats {

// Walks a GIF: the logical screen and every frame (its decoder allocates
// the screen) against the limits, each frame's codes for its pixels
// (GifPixels.h), and the blocks up to the trailer. Nothing when it may be
// decoded, or why not.
Refusal gifProblem(const FileBytes &gif, DeclaredSizes &sizes);

} // namespace formats
