#pragma once

#include "FolderOutputs.h"
#include "FolderRender.h"
#include "FolderReport.h"

#include <vector>

namespace app {

// Renders `render`'s pictures into their `outputs` in `lanes` child
// processes of this program at once, each rendering its share of the
// pictures in turn (every lanes-th one) as renderInThisProcess() does, with
// `threads` worker threads of its own, and telling this process how each
// picture fares, which goes to `report`. A picture that a lane never told
// of (the lane crashed) fails with a line saying so. A stop request is
// passed on to the lanes, and the pictures they had not begun are left
// untold.
void renderInLanes(const FolderRender &render, const std::vector<FolderOutput> &outputs, int lanes, int threads,
                   FolderReport &report);

// What a lane does: renders `render`'s pictures in this process, its
// renders on render.laneThreads workers at most, and tells the process that
// started it of each one on standard output.
void runAsLane(const FolderRender &render, const std::vector<FolderOutput> &outputs);

} // namespace app
