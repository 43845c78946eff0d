#pragma once

#include "FolderOutputs.h"
#include "FolderRenderSettings.h"
#include "FolderReport.h"
#include "FolderTarget.h"
#include "threads/WorkerPool.h"

#include <vector>

namespace batch {

// Renders `render`'s pictures into their `outputs` in `target` in this
// process: the pictures are opened and decoded, and the views encoded and
// written, on a pool of `threads` worker threads, several pictures at once,
// while the main thread builds each picture's window and renders it (Qt
// widgets may only be made there), a large picture on `renderPool`. With no threads (DescriptorBudget.h)
// the main thread does it all, one picture after another. Each picture's fate goes to `report`. After a stop
// request (StopRequest.h) it starts no more pictures, finishes writing the
// views it has rendered and returns, leaving the rest untold. Call on the
// main thread, with the application object made.
void renderInThisProcess(const FolderRender &render, const std::vector<FolderOutput> &outputs,
                         const FolderTarget &target, int threads, threads::WorkerPool &renderPool,
                         FolderReport &report);

} // namespace batch
