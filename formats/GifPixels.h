#pragma once

#include "FileBytes.h"

namespace formats {

// Whether the image data of a GIF frame, from its LZW minimum code size at
// `at` through its data sub-blocks, stops before its codes yield `pixels`
// pixels. The codes are counted, not decoded: clear and end codes, codes
// growing to 12 bits, and a full table kept until the next clear code.
// Codes after the last pixel do not matter, nor does a code the table does
// not hold yet once the pixels are all there. A chain of sub-blocks the
// file cuts off is left to the block walk, which reports the file's end.
bool gifPixelsMissing(const FileBytes &gif, qsizetype at, long long pixels);

} // namespace formats
