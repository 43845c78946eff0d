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

// `tga` as a TGA 2.0 file: unchanged when it ends in the TGA 2.0 footer,
// else with a footer that points to nothing appended. Qt's reader takes
// only TGA 2.0 files; an original TGA's pixels are the same in either.
QByteArray asTga2(const QByteArray &tga);

} // namespace formats
