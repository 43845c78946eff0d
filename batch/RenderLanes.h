#pragma once

#include "FolderOutputs.h"
#include "FolderRenderSettings.h"
#include "FolderReport.h"
#include "FolderTarget.h"
#include "LaneBrief.h"

#include <optional>
#include <vector>

namespace batch {

// Renders `render`'s pictures into their `outputs` in `target` in `lanes`
// child processes of this program at once, each rendering its share of the
// pictures in turn (every lanes-th one) as renderInThisProcess() does, with
// `threads` worker threads of its own, and telling this process how each
// picture fares, which goes to `report`. A picture that a lane never told
// of (the lane crashed) fails with a line saying so. A stop request is
// passed on to the lanes, and the pictures they had not begun are left
// untold.
void renderInLanes(const FolderRender &render, const std::vector<FolderOutput> &outputs, const FolderTarget &target,
                   int lanes, int threads, FolderReport &report);

// If this process was started as a lane (in the one form renderInLanes()
// starts one, processes/ChildHandshake.h), its brief; otherwise nothing,
// and nothing is done. A lane whose brief cannot be read ends here with
// status 2. Call first in main(), before the command line is read.
std::optional<LaneBrief> laneBriefIfAsked(int argc, char **argv);

// What a lane does: renders the brief's pictures in this process, into the
// folder it was handed, and tells the process that started it of each one
// on standard output. Returns the exit status. Call with the application
// object made.
int runAsLane(const LaneBrief &brief);

} // namespace batch
