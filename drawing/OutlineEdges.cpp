#include "OutlineEdges.h"

#include "AngleArithmetic.h"

#include <cmath>

namespace drawing {

std::array<OutlineEdge, 4> outlineEdges(const ViewState &state)
{
    // Edge k lies at distance d from the centre in the direction of
    // edgeAngles[k] and runs h either way along the direction 90 degrees on.
    std::array<OutlineEdge, 4> edges;
    for (int k = 0; k < 4; ++k) {
        const std::int64_t phi = state.edgeAngles[std::size_t(k)];
        const bool acrossHeight = k % 2 == 0;
        const double d = acrossHeight ? state.halfHeight : state.halfWidth;
        const double h = acrossHeight ? state.halfWidth : state.halfHeight;
        const double midX = state.centreX + d * std::sin(double(phi) * DegreesToRadians);
        const double midY = state.centreY + d * std::cos(double(phi) * DegreesToRadians);
        const double alongX = std::sin(double(addDegrees(phi, 90)) * DegreesToRadians);
        const double alongY = std::cos(double(addDegrees(phi, 90)) * DegreesToRadians);
        edges[std::size_t(k)] = {float(midX - h * alongX), float(midY - h * alongY), float(midX + h * alongX),
                                 float(midY + h * alongY)};
    }
    return edges;
}

} // namespace drawing
