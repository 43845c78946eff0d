/*
 * Works out a square view and its turn state from box sizes alone, filling in the angle and half
 * sizes before computeTurnGeometry() reads the state.
 */
#include "TurnedView.h"

#include "TurnGeometry.h"
#include "raster/PixelRounding.h"

#include <algorithm>
#include <cmath>

namespace drawing {

TurnedView turnedViewFor(QSize sourceClient, QSize sourceOuter, std::int64_t angle)
{
    TurnedView turned;
    const float width = float(sourceOuter.width());
    const float height = float(sourceOuter.height());
    const float sumOfSquares = height * height + width * width;
    const double diagonal = std::sqrt(double(sumOfSquares));
    // A box of 300 by 400 gives 250000, root 500, so a view 500 pixels square.
    const int side = std::max(0, int(raster::roundToPixel(float(diagonal))));
    turned.view = QSize(side, side);
    turned.state.angle = angle;
    turned.state.halfWidth = float(sourceClient.width()) / 2.0f;
    turned.state.halfHeight = float(sourceClient.height()) / 2.0f;
    computeTurnGeometry(turned.state, turned.view);
    return turned;
}

} // namespace drawing
