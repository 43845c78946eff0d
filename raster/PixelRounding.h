#pragma once

#include <cmath>
#include <cstdint>

namespace raster {

// The one rounding rule for pixels, used for the drawing's computed
// positions and for the sizes and places the forms layer realises: the
// nearest integer, a value exactly halfway going to the even neighbour
// (18.5 gives 18, 19.5 gives 20, -0.5 gives 0, -1.5 gives -2). Relies on
// the default floating-point rounding mode, which the program never
// changes; with -fno-math-errno it compiles to a single instruction.
inline std::int64_t roundToPixel(double position)
{
    return std::llrint(position);
}

} // namespace raster
