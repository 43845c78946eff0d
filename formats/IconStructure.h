#pragma once

#include "DeclaredSizes.h"
#include "FileBytes.h"
#include "Refusals.h"

namespace formats {

// Walks an ICO or CUR directory: every image, whether PNG or BMP, against
// the limits, and that each lies inside the file. Nothing when it may be
// decoded, or why not.
Refusal iconProblem(const FileBytes &icon, DeclaredSizes &sizes);

} // namespace formats
