#pragma once

#include "ViewControls.h"
#include "ViewState.h"

#include <cstdint>

namespace drawing {

// What a click of Ren does: hides the buttons, empties the view to black and
// draws the source picture into it turned by Angle, straight to the screen,
// every source pixel at its turned position and once more one row below,
// then shows the buttons again. Leaves no outline, the view in direct
// drawing (AutoRedraw False) and its draw mode at CopyPen.
//
// A render of many source pixels is drawn in strips of the view on the
// workers of WorkerPool::shared(), the window's thread among them; a small
// one on the window's thread alone. Either way the handler returns only
// when every pixel is drawn.
void Render(ViewState &state, const ViewControls &controls);

// The threads a render from a source box of `sourcePixels` client pixels
// draws on: below the size where one thread is faster, the window's thread
// alone; from there on, every worker of WorkerPool::shared().
int renderWorkers(std::int64_t sourcePixels);

} // namespace drawing
