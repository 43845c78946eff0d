#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>

namespace pictures {

// A picture file opened for reading, or why it could not be.
struct PictureInput
{
    // Owned; -1 when refused. Closed with the value.
    int descriptor = -1;
    QString reason;

    PictureInput() = default;
    PictureInput(PictureInput &&other) noexcept;
    PictureInput &operator=(PictureInput &&other) noexcept;
    ~PictureInput();
};

// Opens the file at `path` for reading, checked for what it is before and
// after it is opened, and opened without blocking and without becoming a
// controlling terminal, so that nothing the path names can make the program
// wait. Refused, with the reason: a missing file ("no such file"), a path
// through a folder that cannot be searched or a file that cannot be read
// ("permission denied"), a folder ("it is a folder"), a FIFO, device or
// socket ("not a regular file (a FIFO)" and so on), an empty file ("the
// file is empty").
PictureInput openPictureInput(const std::filesystem::path &path);

// A picture file's bytes held in memory (pasted, for one) as a file of its
// own that no path names, to be read from its start.
PictureInput pictureInputOf(const QByteArray &bytes);

} // namespace pictures
