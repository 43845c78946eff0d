#pragma once

namespace batch {

// How many worker threads a process of a batch render into a folder may
// run within its limit on open files (RLIMIT_NOFILE, `ulimit -n`). A
// thread takes descriptors of its own (its event dispatcher's) and, while
// it starts a picture's decoder, the picture file, both ends of a pipe and
// the shared memory the pixels come back in;
// the main thread may open a few more while it builds a window (fonts,
// plugins). A thread that Qt or GLib cannot give a descriptor ends the
// process, so no thread is started without room for it.

// The descriptors this process may still open: its limit less those open
// below it.
int freeDescriptors();

// The worker threads, at most `wanted`, that `free` descriptors leave room
// for; 0 when there is room for none, and each picture is then decoded,
// rendered and written in turn on the main thread.
int threadsWithin(int free, int wanted);

// The threads each lane (RenderLanes.h) may run within the limit this
// process has, which its lanes have too, at most `wanted`; 0 when a lane
// has no room for one.
int laneThreadsWithin(int wanted);

// The lanes, at most `wanted`, that `free` descriptors of the process
// starting them leave room for.
int lanesWithin(int free, int wanted);

} // namespace batch
