#pragma once

#include "FileBytes.h"

#include <QString>

namespace formats {

// Walks a PNG's chunks to its end: every chunk whole, the critical ones
// (the header, palette, pixels and end, which libpng may not all read) with
// their checksums right, and pixel data before the end. Its size is
// QImageReader's to report. Empty when it may be decoded, or why not.
QString pngProblem(const FileBytes &png);

} // namespace formats
