#pragma once

#include "FolderRenderSettings.h"

namespace batch {

// Runs `render`, on all cores (see FolderRender.cpp for how); a picture
// that fails gets its one line on stderr and does not stop the others. Ends
// with the line "N rendered, M failed" on stderr; on a terminal, a progress
// bar on stderr while it runs. Returns the exit status: 0 when every
// picture was written, otherwise 2. Call on the main thread, with the
// application object made. No picture of the run is ever replaced by
// another's output, and no file outside the folder is written but the
// summary, when one is asked for: see WholeFile.h and SummaryLines.h.
int runFolderRender(const FolderRender &render);

} // namespace batch
