#pragma once

#include "platform/WindowCommands.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace window {

// How many pictures the Recent menu lists.
inline constexpr int RecentPictureCount = 10;

// The picture files opened last, the newest first, at most
// RecentPictureCount, kept from one run to the next (QSettings). A file that
// is gone is left out, and forgotten at the next change.
QStringList recentPictures();
// Puts the file at `path` first, once.
void rememberRecentPicture(const QString &path);
void forgetRecentPictures();

// The items of the Recent menu: each recent picture by its file's name (its
// folder too where two share a name), numbered 1 to 9 and 10 for Alt, which
// `open` opens; then one that empties the list. A greyed "No pictures yet"
// while it is empty.
std::vector<platform::Command> recentPictureItems(const std::function<void(const QString &path)> &open);

} // namespace window
