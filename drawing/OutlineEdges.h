#pragma once

#include "ViewState.h"

#include <array>

namespace drawing {

// One edge of the outline, in view pixels: a line from (fromX, fromY) up to
// (toX, toY).
struct OutlineEdge
{
    float fromX = 0;
    float fromY = 0;
    float toX = 0;
    float toY = 0;
};

// The four edges of a rectangle as large as the source box's client area,
// turned by the angle about (centreX, centreY): at angle 0 bottom, right,
// top and left, counter-clockwise. `state` has been through
// computeTurnGeometry().
std::array<OutlineEdge, 4> outlineEdges(const ViewState &state);

} // namespace drawing
