#pragma once

#include <QString>

#include <filesystem>

namespace pictures {

// File names as Qt gives them and as the user reads them, against the file
// system's own bytes, which need not be valid UTF-8.

// A file name as Qt gives it (from a dialog or a drop) as a path.
std::filesystem::path picturePath(const QString &name);

// A path as it is shown to the user: bytes that are not valid UTF-8 show as
// replacement characters.
QString pictureName(const std::filesystem::path &path);

} // namespace pictures
