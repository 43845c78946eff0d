#pragma once

#include "pictures/FileIdentity.h"

#include <filesystem>
#include <vector>

namespace batch {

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

} // namespace batch
