#include "LastFolder.h"

#include <QFileInfo>
#include <QSettings>

namespace window {

namespace {

const QString Key = QStringLiteral("fileDialogs/lastFolder");

// ~/.config/kelvane-bitmap/kelvane-bitmap.conf on Linux.
QSettings settings()
{
    return QSettings(QStringLiteral("kelvane-bitmap"), QStringLiteral("kelvane-bitmap"));
}

} // namespace

QString lastFolder()
{
    const QString folder = settings().value(Key).toString();
    return QFileInfo(folder).isDir() ? folder : QString();
}

void rememberFolderOf(const QString &path)
{
    settings().setValue(Key, QFileInfo(path).absolutePath());
}

} // namespace window
