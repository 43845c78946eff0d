#pragma once

#include "FolderRenderSettings.h"
#include "pictures/FileIdentity.h"

#include <QByteArray>

#include <filesystem>
#include <optional>
#include <vector>

namespace batch {

// What a lane (RenderLanes.h) is told to do: the run's settings and its
// share of the pictures, how many worker threads it may run, and the files
// it must never replace, every picture of the run that is there (not only
// the lane's) and their names for the messages. Handed to the lane on its
// standard input, in fields that end with a NUL byte, which no path holds.
struct LaneBrief
{
    FolderRender render;
    int threads = 1;
    pictures::KeptFiles kept;
    std::vector<std::filesystem::path> keptPictures;
};

QByteArray encodeLaneBrief(const LaneBrief &brief);

// None when `bytes` is not a brief encodeLaneBrief() made.
std::optional<LaneBrief> decodeLaneBrief(const QByteArray &bytes);

} // namespace batch
