#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>
#include <vector>

namespace app {

// How the names in a list of pictures (--files-from) are ended.
enum class NameEnd { NewLine, Nul };

// The names in the file `list` ("-" for standard input), taken as bytes,
// each ended by `end` (the last one need not be); empty names are left out.
// None if the file cannot be read, and `failure` is then the whole line
// saying why.
std::optional<std::vector<std::filesystem::path>> readNameList(const QByteArray &list, NameEnd end,
                                                               QString &failure);

} // namespace app
