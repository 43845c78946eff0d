#pragma once

#include "DeclaredSizes.h"
#include "FileBytes.h"
#include "Refusals.h"

namespace formats {

// A TGA's structure: its 18-byte header, image ID, colour map and, for the
// uncompressed image types Qt's reader handles (colour-mapped, true-colour
// and grey), every byte of the pixels the header declares, which must end
// before a TGA 2.0 footer and the extension and developer areas it points
// to. The declared size goes into `sizes`.
Refusal tgaProblem(const FileBytes &tga, DeclaredSizes &sizes);

} // namespace formats
