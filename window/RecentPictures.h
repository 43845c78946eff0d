#pragma once

#include <QString>
#include <QStringList>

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

} // namespace window
