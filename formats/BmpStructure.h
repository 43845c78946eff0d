#pragma once

#include "DeclaredSizes.h"
#include "FileBytes.h"
#include "Refusals.h"

namespace formats {

// Walks a BMP, whose size Qt's reader does not report before it allocates
// and which it reads without complaint when the file ends within its
// pixels: its size against the limits, that the file holds every row its
// header declares (or, run-length coded, codes up to the end), and that
// each colour mask is one run of bits. Nothing when it may be decoded, or
// why not.
Refusal bmpProblem(const FileBytes &bmp, DeclaredSizes &sizes);

} // namespace formats
