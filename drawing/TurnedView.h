#pragma once

#include "ViewState.h"

#include <QSize>

#include <cstdint>

namespace drawing {

// What a render needs besides the source's pixels: the view's size and the
// state that the window's Load and a render at an angle leave.
struct TurnedView
{
    ViewState state;
    QSize view;
};

// The view that the window's Load makes for a source box of `sourceOuter`
// pixels, border included, whose client area is `sourceClient` (a square as
// large as the box's diagonal: the sum of squares in single precision, the
// root in double, rounded to whole pixels halves to even), and the state
// after the angle is set to `angle` and the render has worked out its turn
// (computeTurnGeometry()). For a render without a window; the window's
// own route to the same view is the reference it is tested against.
TurnedView turnedViewFor(QSize sourceClient, QSize sourceOuter, std::int64_t angle);

} // namespace drawing
