#pragma once

#include "raster/Colour.h"
#include "DeviceContext.h"
#include "PixelWriter.h"

#include <cstdint>

namespace platform {

// Raster operation codes of BitBlt. Only the plain copy is provided.
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;

// Copies the width x height rectangle at (sourceX, sourceY) of `source` to
// (x, y) of `destination`. Only the part that lies inside both rasters is
// copied; the destination keeps its pixels everywhere else and nothing is read
// outside the source. Returns false, copying nothing, for a raster operation
// other than SRCCOPY.
bool BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            std::uint32_t rasterOperation);

// Sets the pixel at (x, y) to `colour`. A position outside the raster, or a
// value that is not a colour (top byte set), is dropped.
// Drawing many pixels at once is faster through a PixelWriter, which obeys
// the same rules.
inline void SetPixel(HDC context, std::int64_t x, std::int64_t y, raster::Colour colour)
{
    PixelWriter(context).SetPixel(x, y, colour);
}

} // namespace platform
