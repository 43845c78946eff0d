#pragma once

class QWidget;

namespace platform {

// The times of the steps of start-up up to the first frame that shows the
// picture, for the first-frame benchmark (bench/FirstFrameBenchmarks.cpp): the program and the empty Qt window it is
// measured against mark them alike.
// Only when the environment variable KELVANE_FIRST_FRAME_FD names an open
// descriptor: each step is written there as a line "STEP NANOSECONDS", the
// time on the steady clock (CLOCK_MONOTONIC, the same in every process).
// Otherwise nothing is recorded or written.
// Writes `step` with the time now.
void markStartupStep(const char *step);

// Marks the first paint of `view` ("view painting"), the first paint of
// `paintedAfterView` (a control lying on it, painted once the view is:
// "view painted"), and "presented" once control returns to the event loop
// after them, when Qt has flushed the frame to the window.
void watchFirstFrame(QWidget &view, QWidget &paintedAfterView);

} // namespace platform
