#pragma once

#include "Colour.h"

#include <cstdint>

namespace raster {

// A raster's pixels as a drawing loop sees them: row after row, `width` to a
// row. set() clips and drops a value that is not a colour, as SetPixel does.
struct RasterPixels
{
    Colour *pixels;
    std::int64_t width;
    std::int64_t height;

    bool contains(std::int64_t x, std::int64_t y) const
    {
        return std::uint64_t(x) < std::uint64_t(width) && std::uint64_t(y) < std::uint64_t(height);
    }

    bool set(std::int64_t x, std::int64_t y, Colour colour)
    {
        if (!contains(x, y) || !isColour(colour))
            return false;
        pixels[y * width + x] = colour;
        return true;
    }
};

} // namespace raster
