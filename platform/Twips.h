#pragma once

namespace platform {

// Design-time places and sizes are in twips: 1/1440 inch, 15 to the pixel at
// the usual screen resolution, which the layer assumes throughout.
inline constexpr int TwipsPerPixel = 15;

constexpr double pixelsFromTwips(int twips)
{
    return double(twips) / TwipsPerPixel;
}

} // namespace platform
