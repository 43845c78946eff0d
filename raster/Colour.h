#pragma once

#include <cstdint>

namespace raster {

// A 24-bit RGB colour packed as 0x00BBGGRR, the layout every interface of the
// forms layer uses. The top byte is always zero for a colour.
using Colour = std::uint32_t;

inline constexpr Colour ColourMask = 0x00FFFFFF;
inline constexpr Colour Black = 0x00000000;
inline constexpr Colour White = 0x00FFFFFF;
inline constexpr Colour LightGreen = 0x0000FF00;
// A pixel word that is no colour (SetPixel drops it): where a rendered view
// is to be transparent, the batch leaves it, and a writer whose format has
// alpha writes it as transparent black.
inline constexpr std::uint32_t Transparent = 0xFF000000;

constexpr Colour rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return Colour(red) | Colour(green) << 8 | Colour(blue) << 16;
}

constexpr std::uint8_t redOf(Colour colour) { return colour & 0xFF; }
constexpr std::uint8_t greenOf(Colour colour) { return colour >> 8 & 0xFF; }
constexpr std::uint8_t blueOf(Colour colour) { return colour >> 16 & 0xFF; }

constexpr bool isColour(std::uint32_t value) { return (value & ~ColourMask) == 0; }

// The colour an invert-mode line leaves on a pixel of colour `colour`.
constexpr Colour inverted(Colour colour) { return colour ^ ColourMask; }

} // namespace raster
