#pragma once

#include "ViewControls.h"
#include "ViewState.h"

namespace drawing {

// What a click of Ren does: hides the buttons, empties the view to black and
// draws the source picture into it turned by Angle, straight to the screen,
// every source pixel at its turned position and once more one row below,
// then shows the buttons again. Leaves no outline, the view in direct
// drawing (AutoRedraw False) and its draw mode at CopyPen.
void Render(ViewState &state, const ViewControls &controls);

} // namespace drawing
