#include "ZoomSteps.h"

#include <algorithm>
#include <array>

namespace window {

namespace {

// Largest first. A small tolerance keeps a zoom that is a step, give or
// take rounding, from being taken for one between steps.
constexpr std::array Steps{1.0,      2.0 / 3,  1.0 / 2,  1.0 / 3,  1.0 / 4,  1.0 / 6, 1.0 / 8,
                           1.0 / 12, 1.0 / 16, 1.0 / 24, 1.0 / 32, 1.0 / 48, 1.0 / 64};
constexpr double Tolerance = 1e-9;

} // namespace

double zoomedIn(double zoom)
{
    for (auto step = Steps.rbegin(); step != Steps.rend(); ++step)
        if (*step > zoom + Tolerance)
            return *step;
    return LargestZoom;
}

double zoomedOut(double zoom)
{
    for (const double step : Steps)
        if (step < zoom - Tolerance)
            return step;
    return std::min(zoom, SmallestZoomStep);
}

} // namespace window
