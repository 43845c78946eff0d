#pragma once

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace raster {

// Positions further than this from the origin are beyond any raster the
// layer makes; a line with such an endpoint is not drawn. The bound keeps
// every product in forEachLinePixel() inside 64 bits.
inline constexpr std::int64_t LineCoordinateLimit = std::int64_t(1) << 29;

// Visits, in drawing order, the pixels of the one-pixel line from `from` up to
// but not including `to`, those of them that lie inside `clip`. A line whose
// endpoints are one pixel visits nothing. The line steps one pixel at a time
// along its longer axis; on the other axis each pixel is the nearest to the
// exact line, a position exactly halfway going away from `from`. Clipping
// never moves a pixel: the pixels visited are those of the unclipped line that
// lie inside `clip`.
template <class Visit>
void forEachLinePixel(QPoint from, QPoint to, const QRect &clip, Visit &&visit)
{
    const std::int64_t dx = std::int64_t(to.x()) - from.x();
    const std::int64_t dy = std::int64_t(to.y()) - from.y();
    const std::int64_t steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0 || clip.isEmpty())
        return;

    const bool alongX = std::abs(dx) >= std::abs(dy);
    const std::int64_t majorStart = alongX ? from.x() : from.y();
    const std::int64_t minorStart = alongX ? from.y() : from.x();
    const std::int64_t majorSign = (alongX ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorSign = (alongX ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t minorRun = std::abs(alongX ? dy : dx);
    const std::int64_t majorLow = alongX ? clip.left() : clip.top();
    const std::int64_t majorHigh = alongX ? clip.right() : clip.bottom();
    const std::int64_t minorLow = alongX ? clip.top() : clip.left();
    const std::int64_t minorHigh = alongX ? clip.bottom() : clip.right();

    // Restrict the steps to those whose major coordinate lies inside the clip.
    std::int64_t first = 0;
    std::int64_t last = steps - 1;
    if (majorSign > 0) {
        first = std::max(first, majorLow - majorStart);
        last = std::min(last, majorHigh - majorStart);
    } else {
        first = std::max(first, majorStart - majorHigh);
        last = std::min(last, majorStart - majorLow);
    }

    for (std::int64_t step = first; step <= last; ++step) {
        const std::int64_t major = majorStart + majorSign * step;
        const std::int64_t minor = minorStart + minorSign * ((2 * step * minorRun + steps) / (2 * steps));
        if (minor < minorLow || minor > minorHigh)
            continue;
        if (alongX)
            visit(int(major), int(minor));
        else
            visit(int(minor), int(major));
    }
}

} // namespace raster
