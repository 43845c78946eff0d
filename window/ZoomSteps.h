#pragma once

namespace window {

// Actual size: pixel for pixel. Fitting a picture to its window never goes
// above it.
inline constexpr double ActualSize = 1.0;
// The largest zoom, a whole magnification: each pixel a block of 32 x 32.
inline constexpr double LargestZoom = 32.0;
// The smallest zoom Ctrl+- steps down to.
inline constexpr double SmallestZoomStep = 1.0 / 64;
// The smallest zoom at all, which fitting a huge picture on a small screen
// may come down to.
inline constexpr double SmallestZoom = SmallestZoomStep / 16;

// The zooms Ctrl++ and Ctrl+- step through lie a factor of √2 apart: the
// powers of √2 from 1/64 up to actual size, and above it the powers of √2
// snapped to whole magnifications (2, 3, 4, 6, 8, 11, 16, 23, 32), so that
// each shown pixel is an exact block. From a zoom between steps (a fit),
// a step goes to the step nearest a factor of √2 away among those at least
// half a step (2^(1/4), about 1.19) away, so that even the first step from
// fit changes the size by about 1.41 (1.19 to 1.68 below actual size)
// rather than by a hair.
//
// The step above `zoom`, at most LargestZoom.
double zoomedIn(double zoom);
// The step below `zoom`, at least the smallest step, or `zoom` itself when
// it lies below that already.
double zoomedOut(double zoom);

} // namespace window
