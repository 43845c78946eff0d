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

// Whether `bytes` begins with a TGA header that holds together: a colour
// map type of 0 or 1, an image type the format defines (1 to 3, 9 to 11),
// a pixel depth of 8, 15, 16, 24 or 32 bits and a size that is not empty.
// Whether the rest is whole is tgaProblem()'s to say.
bool hasTgaHeader(const FileBytes &bytes);

// `tga` as a TGA 2.0 file: unchanged when it ends in the TGA 2.0 footer,
// else with a footer that points to nothing appended. Qt's reader takes
// only TGA 2.0 files; an original TGA's pixels are the same in either.
QByteArray asTga2(const QByteArray &tga);

} // namespace formats
