#pragma once

namespace window {

// The zooms Ctrl++ and Ctrl+- step through, from actual size down to 1/64;
// fitting the window to the screen may choose any zoom between.
inline constexpr double LargestZoom = 1.0;
inline constexpr double SmallestZoomStep = 1.0 / 64;
// The smallest zoom at all, which fitting a huge picture on a small screen
// may come down to.
inline constexpr double SmallestZoom = SmallestZoomStep / 16;

// The next step above `zoom`, at most actual size.
double zoomedIn(double zoom);
// The next step below `zoom`, at least the smallest step, or `zoom` itself
// when it lies below that already.
double zoomedOut(double zoom);

} // namespace window
