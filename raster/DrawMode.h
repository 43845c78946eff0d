#pragma once

namespace raster {

// How a picture box's lines treat the pixels they cover, numbered as the
// forms run time numbers its draw modes.
enum class DrawMode {
    // Each covered pixel becomes its inverse (p XOR 0xFFFFFF), whatever the
    // pen colour, so drawing the same line twice restores the pixels.
    Invert = 6,
    // Each covered pixel takes the pen colour.
    CopyPen = 13,
};

} // namespace raster
