#pragma once

#include <cmath>

namespace platform {

// How the forms layer realises a position or size given in fractional pixels:
// the nearest whole pixel, a value exactly halfway going to the even
// neighbour (172.5 gives 172, 173.5 gives 174). Relies on the default
// floating-point rounding mode, which the program never changes.
inline long realiseWholePixels(double pixels)
{
    return std::lrint(pixels);
}

} // namespace platform
