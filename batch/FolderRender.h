#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace app {

// A batch render of many pictures: each one rendered as the one-picture
// batch render renders it (BatchRender.h) and written into `folder` under
// its own name, with the extension of `format`.
struct FolderRender
{
    enum class Replace { Nothing, Existing };

    std::int64_t angle = 0;
    QString folder;
    // Lower case, as Qt names its image formats ("png", "jpg", "bmp", ...).
    QString format = QStringLiteral("png");
    Replace replace = Replace::Nothing;
    std::vector<std::filesystem::path> pictures;
    // Above 0 in a lane, the child process that renders a share of another
    // run's pictures with this many worker threads (RenderLanes.h).
    int laneThreads = 0;
};

// Runs it, on all cores (see FolderRender.cpp for how); a picture that
// fails gets its one line on stderr and does not stop the others. Ends
// with the line "N rendered, M failed" on stderr; on a terminal, a progress
// bar on stderr while it runs. Returns the exit status: 0 when every
// picture was written, otherwise 2. Call on the main thread, with the
// application object made.
int runFolderRender(const FolderRender &render);

} // namespace app
