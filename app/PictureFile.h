#pragma once

#include "platform/Raster.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace app {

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

// Reads the picture in the file at `path`, opened for reading only. Any
// format Qt reads serves. Refused: a missing path, a folder, a file that
// cannot be read, is empty, is not a picture, is damaged, or holds a
// picture larger than LargestPictureSide in either direction, which is
// refused from its header, before its pixels are allocated.
LoadedPicture loadPictureFile(const QString &path);

// The same for a picture held in memory.
LoadedPicture loadPictureData(const QByteArray &bytes);

// The one-line message for a picture that could not be opened:
// "kelvane-bitmap: cannot open picture 'PATH': REASON".
QString cannotOpenMessage(const QString &path, const QString &reason);

// Keeps Qt from allocating more for one decoded picture than the largest
// picture needs. Called once at start-up.
void limitPictureAllocation();

} // namespace app
