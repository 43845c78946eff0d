/*
 * Keeps one folder path in the program's settings, checked when read rather than when written.
 */
#include "LastFolder.h"

#include "ProgramSettings.h"

#include <QFileInfo>

namespace window {

namespace {

const QString Key = QStringLiteral("fileDialogs/lastFolder");

} // namespace

QString lastFolder()
{
    const QString folder = programSettings().value(Key).toString();
    // A folder deleted or unmounted since then counts as none.
    return QFileInfo(folder).isDir() ? folder : QString();
}

void rememberFolderOf(const QString &path)
{
    programSettings().setValue(Key, QFileInfo(path).absolutePath());
}

} // namespace window
