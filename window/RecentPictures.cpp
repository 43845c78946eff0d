#include "RecentPictures.h"

#include "ProgramSettings.h"

#include <QFileInfo>

namespace window {

namespace {

const QString RecentPicturesKey = QStringLiteral("recent/pictures");

} // namespace

QStringList recentPictures()
{
    QStringList pictures;
    for (const QString &path : programSettings().value(RecentPicturesKey).toStringList())
        if (QFileInfo(path).isFile() && !pictures.contains(path))
            pictures << path;
    return pictures.mid(0, RecentPictureCount);
}

void rememberRecentPicture(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList pictures = recentPictures();
    pictures.removeAll(absolute);
    pictures.prepend(absolute);
    programSettings().setValue(RecentPicturesKey, pictures.mid(0, RecentPictureCount));
}

void forgetRecentPictures()
{
    programSettings().remove(RecentPicturesKey);
}

} // namespace window
