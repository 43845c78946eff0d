#pragma once

#include "platform/Raster.h"

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>

namespace app {

// Picture files: opening and saving.

// The largest picture the program turns, in either direction.
inline constexpr int LargestPictureSide = 4096;

// A picture read from a file or from bytes, or why it could not be.
struct LoadedPicture
{
    std::optional<platform::Raster> picture;
    // Empty on success; otherwise the reason, for example "not a picture Qt
    // can read".
    QString reason;
};

// Reads the picture in the file at `path`, opened for reading only. The
// path is the file system's bytes, which need not be valid UTF-8. Any
// format Qt reads serves. Refused: a missing path, a folder, a file that
// cannot be read, is empty, is not a picture, is damaged, or holds a
// picture larger than LargestPictureSide in either direction, which is
// refused from its header, before its pixels are allocated.
LoadedPicture loadPictureFile(const std::filesystem::path &path);

// The same for a picture held in memory.
LoadedPicture loadPictureData(const QByteArray &bytes);

// Keeps Qt from allocating more for one decoded picture than the largest
// picture needs. Called once at start-up.
void limitPictureAllocation();

// Writes `raster` to the file at `path` in the format its extension names
// (PNG when it names none Qt writes). The file appears whole or not at all:
// it is written beside and moved into place once complete. Returns an empty
// string, or why it could not be written.
QString savePictureFile(const platform::Raster &raster, const QString &path);

// A file name as Qt gives it (from a dialog or a drop) as a path.
std::filesystem::path picturePath(const QString &name);

// A path as it is shown to the user: bytes that are not valid UTF-8 show as
// replacement characters.
QString pictureName(const std::filesystem::path &path);

} // namespace app
