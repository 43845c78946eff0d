#pragma once

#include "MainWindowDefinition.h"
#include "messages/Failure.h"
#include "raster/Raster.h"

#include <QString>

#include <filesystem>
#include <optional>

namespace window {

// The picture a window starts with, and the source box that goes with it.
struct StartingPicture
{
    // Empty when the named file cannot be opened.
    std::optional<raster::Raster> picture;
    SourceBox box = SourceBox::AsDefined;
    // When it cannot: the one-line message saying why, for the terminal, and
    // the failure, for a dialog.
    QString message;
    messages::Failure failure;
};

// The built-in photograph in the box as defined when no file is named;
// otherwise the file's picture, in a box that fits it. The name "-" reads
// the picture from standard input.
StartingPicture openStartingPicture(const std::optional<std::filesystem::path> &file);

} // namespace window
