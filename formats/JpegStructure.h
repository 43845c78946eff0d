#pragma once

#include "FileBytes.h"
#include "Refusals.h"

namespace formats {

// Follows a JPEG's markers and segments to its end marker. A file cut
// between two scans of a progressive JPEG, or within its end marker,
// decodes without a word from libjpeg. Its size is QImageReader's to
// report. Nothing when it may be decoded, or why not.
Refusal jpegProblem(const FileBytes &jpeg);

} // namespace formats
