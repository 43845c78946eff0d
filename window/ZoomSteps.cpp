#include "ZoomSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace window {

namespace {

// A small tolerance keeps a zoom that is a step, give or take rounding,
// from being taken for one between steps.
constexpr double Tolerance = 1e-9;
// Half a step of √2: 2^(1/4).
const double HalfStep = std::sqrt(std::sqrt(2.0));

// Smallest first.
const std::vector<double> &steps()
{
    static const std::vector<double> all = [] {
        std::vector<double> made;
        for (int k = -12; k <= 0; ++k)
            made.push_back(std::exp2(k / 2.0));
        for (int k = 1; k <= 10; ++k) {
            const double whole = double(std::lround(std::exp2(k / 2.0)));
            if (whole > made.back())
                made.push_back(whole);
        }
        return made;
    }();
    return all;
}

// Of the steps that `accepts`, the one nearest `target` by ratio; `none`
// when it accepts none.
template <class Accepts> double nearestStep(double target, Accepts accepts, double none)
{
    double nearest = none;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const double step : steps()) {
        if (!accepts(step))
            continue;
        const double distance = std::abs(std::log(step / target));
        if (distance < nearestDistance) {
            nearest = step;
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace

// At least half a step (in ratio) away, where the steps reach that far;
// otherwise the last step.
double zoomedIn(double zoom)
{
    const double leastStep = zoom * HalfStep * (1 - Tolerance);
    const double next = nearestStep(zoom * std::sqrt(2.0), [&](double step) { return step >= leastStep; }, 0);
    return next > 0 ? next : std::max(zoom, LargestZoom);
}

double zoomedOut(double zoom)
{
    const double mostStep = zoom / HalfStep * (1 + Tolerance);
    const double next = nearestStep(zoom / std::sqrt(2.0), [&](double step) { return step <= mostStep; }, 0);
    return next > 0 ? next : std::min(zoom, SmallestZoomStep);
}

} // namespace window
