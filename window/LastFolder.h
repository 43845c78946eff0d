#pragma once

#include <QString>

namespace window {

// The folder the file dialogs start in: the one a picture was last opened
// from or saved to, kept from one run to the next (QSettings); empty before
// the first.
QString lastFolder();
void rememberFolderOf(const QString &path);

} // namespace window
