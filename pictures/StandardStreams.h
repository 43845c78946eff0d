#pragma once

namespace pictures {

// Opens /dev/null on each of standard input, output and error that the
// program was started with closed, so that no file it opens later takes
// that number and is read or written as the stream. Call first thing in
// main(), before anything opens a file.
void openClosedStandardStreams();

// Whether `descriptor` (0, 1 or 2) was closed when the program started.
bool wasClosedAtStart(int descriptor);

} // namespace pictures
