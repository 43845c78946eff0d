#pragma once

#include "ViewControls.h"
#include "ViewState.h"

namespace drawing {

// Draws on the view the outline of a rectangle as large as the source box's
// client area, turned by Angle about (CentreX, CentreY), as four one-pixel
// lines, then writes the later readout. It never sets the draw mode: its
// callers set invert mode, so that a second call at the same angle erases
// the outline the first one drew.
void drawOutline(ViewState &state, const ViewControls &controls);

} // namespace drawing
