#pragma once

#include "FileBytes.h"
#include "Refusals.h"

namespace formats {

// Walks a PNG's chunks to its end: every chunk whole, the critical ones
// (the header, palette, pixels and end, which libpng may not all read) with
// their checksums right, and pixel data before the end. Its size is
// QImageReader's to report. Nothing when it may be decoded, or why not.
Refusal pngProblem(const FileBytes &png);

} // namespace formats
