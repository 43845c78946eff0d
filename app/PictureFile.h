#pragma once

#include "DecodedPicture.h"

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>

namespace app {

// Picture files: opening and saving.

// A picture read from a file or from bytes, or why it could not be.
using LoadedPicture = DecodedPicture;

// Reads the picture in the file at `path`, opened for reading only and
// decoded in a decoder process of its own (DecoderProcess.h), waiting for
// it. The path is the file system's bytes, which need not be valid UTF-8.
// Any format Qt reads serves. Refused, with the reason: anything but a
// readable regular file (PictureInput.h), a file that is empty, not a
// picture, cut off or damaged, or declares a picture larger than
// LargestPictureSide in either direction (refused before its pixels are
// allocated; PictureDecoder.h), and a decoder that crashed or ran out of
// time.
LoadedPicture loadPictureFile(const std::filesystem::path &path);

// The same for a picture file's bytes held in memory (a pasted one).
LoadedPicture loadPictureData(const QByteArray &bytes);

// Keeps Qt from allocating more for one decoded picture than the largest
// picture needs. Called once at start-up.
void limitPictureAllocation();

// Writes `raster` to `path` as writePictureOutput() does (PictureOutput.h):
// "-" is standard output, a FIFO or device is written into and never
// replaced, a format Qt cannot write is refused, and a file appears whole
// or not at all. Returns an empty string, or why it could not be written.
QString savePictureFile(const platform::Raster &raster, const QString &path);

// A file name as Qt gives it (from a dialog or a drop) as a path.
std::filesystem::path picturePath(const QString &name);

// A path as it is shown to the user: bytes that are not valid UTF-8 show as
// replacement characters.
QString pictureName(const std::filesystem::path &path);

} // namespace app
