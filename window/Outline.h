#pragma once

#include "MainWindowControls.h"
#include "drawing/ViewState.h"

namespace window {

// The outline routine: draws on the view the outline of a rectangle as large
// as the source box's client area, turned by the angle about (centreX,
// centreY), as four one-pixel lines, then writes the later readout. It never
// sets the draw mode: its callers set invert mode, so that a second call at
// the same angle erases the outline the first one drew.
void drawOutline(drawing::ViewState &state, const MainWindowControls &controls);

} // namespace window
