#pragma once

#include "messages/Failure.h"

#include <QByteArray>

#include <filesystem>

namespace pictures {

// A picture file opened for reading, or why it could not be.
struct PictureInput
{
    // Owned; -1 when refused. Closed with the value.
    int descriptor = -1;
    // Why it was refused.
    messages::Failure failure;

    PictureInput() = default;
    PictureInput(PictureInput &&other) noexcept;
    PictureInput &operator=(PictureInput &&other) noexcept;
    ~PictureInput();
};

// Opens the file at `path` for reading, checked for what it is before and
// after it is opened, and opened without blocking and without becoming a
// controlling terminal, so that nothing the path names can make the program
// wait. Refused, with the failure: a missing file, a path through a folder
// that cannot be searched or a file that cannot be read (a system error),
// a folder, a FIFO, device or socket (not a regular file), an empty file.
PictureInput openPictureInput(const std::filesystem::path &path);

// A picture file's bytes held in memory (pasted, for one) as a file of its
// own that no path names, to be read from its start.
PictureInput pictureInputOf(const QByteArray &bytes);

} // namespace pictures
