#pragma once

#include <QString>
#include <QStringList>

namespace window {

// Which way Page Down and Page Up go through a folder.
enum class FolderDirection { Next, Previous };

// The paths of the picture files in `folder` that the program reads, by
// their extensions, in the order a file manager shows them: names in the
// desktop's language's order (English in the C locale), letter case aside and runs of digits by their
// value ("photo2" before "photo10"), names equal so in their bytes' order.
// Hidden files and anything but files (or links to them) are left out.
QStringList picturesInFolder(const QString &folder);

// The pictures of the folder of the file at `path` that follow it in
// `direction`, nearest first; `path` itself need not exist any more.
QStringList picturesBeside(const QString &path, FolderDirection direction);

} // namespace window
