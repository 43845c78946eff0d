#pragma once

#include "DeclaredSizes.h"
#include "FileBytes.h"

#include <QString>

namespace formats {

// Walks an ICO or CUR directory: every image, whether PNG or BMP, against
// the limits, and that each lies inside the file. Empty when it may be
// decoded, or why not.
QString iconProblem(const FileBytes &icon, DeclaredSizes &sizes);

} // namespace formats
