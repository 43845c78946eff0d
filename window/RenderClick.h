#pragma once

#include "MainWindowControls.h"
#include "drawing/ViewState.h"
#include "raster/Raster.h"
#include "threads/WorkerPool.h"

namespace window {

// What a click of "Ren" does: hides the buttons, empties the view to black
// and draws the source picture into it turned by the angle, straight to the
// screen, every source pixel at its turned position and once more one row
// below, then shows the buttons again. Leaves no outline, the view in direct
// drawing (AutoRedraw False) and its draw mode at CopyPen.
//
// A render of many source pixels is drawn in strips of the view on the
// workers of `pool`, the window's thread among them; a small one on the
// window's thread alone (drawing::planRender()). Either way it returns only
// when every pixel is drawn.
void renderClick(drawing::ViewState &state, const MainWindowControls &controls, threads::WorkerPool &pool);

// The view as a click of "Ren" at `state`'s angle leaves it, drawn afresh
// into a raster of its own, the view left as it is: the render's pixels
// also once a system repaint has turned the screen black or an outline has
// been drawn since.
raster::Raster renderedView(drawing::ViewState state, const MainWindowControls &controls, threads::WorkerPool &pool);

} // namespace window
