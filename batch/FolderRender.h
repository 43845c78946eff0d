#pragma once

#include "pictures/FileIdentity.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace batch {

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
};

// Where a run writes: the output folder, opened once (every file is
// written into this descriptor, never by its path), and the files the run
// must never replace, even with --force: its own pictures, with their
// names for the messages.
struct FolderTarget
{
    int folder = -1;
    pictures::KeptFiles kept;
    std::vector<std::filesystem::path> keptPictures;
};

// Runs it, on all cores (see FolderRender.cpp for how); a picture that
// fails gets its one line on stderr and does not stop the others. Ends
// with the line "N rendered, M failed" on stderr; on a terminal, a progress
// bar on stderr while it runs. Returns the exit status: 0 when every
// picture was written, otherwise 2. Call on the main thread, with the
// application object made. No picture of the run is ever replaced by
// another's output, and no file outside the folder is written: see
// WholeFile.h.
int runFolderRender(const FolderRender &render);

} // namespace batch
