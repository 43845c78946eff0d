#pragma once

#include "ViewState.h"

#include <QSize>

namespace drawing {

// Writes edgeAngles, centreX and centreY, in this order, from the angle and
// the view's client size. Runs at the start of every outline drawing and
// every render. Edge angles beyond the int64 limits are held there
// (addDegrees()).
void computeTurnGeometry(ViewState &state, QSize viewClientSize);

} // namespace drawing
