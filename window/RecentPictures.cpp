/*
 * Keeps the paths of opened pictures in the program settings and turns them into menu items. Each
 * call reads the settings afresh, so nothing is held here between calls.
 */
#include "RecentPictures.h"

#include "ProgramSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace window {

namespace {

const QString RecentPicturesKey = QStringLiteral("recent/pictures");

} // namespace

QStringList recentPictures()
{
    QStringList pictures;
    // Walked in stored order, so of two equal paths the earlier, newer one stays.
    for (const QString &path : programSettings().value(RecentPicturesKey).toStringList())
        if (QFileInfo(path).isFile() && !pictures.contains(path))
            pictures << path;
    return pictures.mid(0, RecentPictureCount);
}

void rememberRecentPicture(const QString &path)
{
    // An absolute path still names the file when a later run starts in another folder.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList pictures = recentPictures();
    // With a, b, c stored, opening b gives b, a, c.
    pictures.removeAll(absolute);
    pictures.prepend(absolute);
    programSettings().setValue(RecentPicturesKey, pictures.mid(0, RecentPictureCount));
}

void forgetRecentPictures()
{
    programSettings().remove(RecentPicturesKey);
}

std::vector<platform::Command> recentPictureItems(const std::function<void(const QString &)> &open)
{
    const QStringList pictures = recentPictures();
    if (pictures.isEmpty())
        return {{.text = QCoreApplication::translate("RecentPictures", "No pictures yet"), .keys = {}, .run = {}}};
    // Gathered first, since a name shared by two paths needs its folder in both items.
    QStringList names;
    for (const QString &path : pictures)
        names << QFileInfo(path).fileName();
    std::vector<platform::Command> items;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const QFileInfo file(pictures[i]);
        QString name = file.fileName();
        if (names.count(name) > 1)
            name = QStringLiteral("%1 (%2)").arg(name, QDir::toNativeSeparators(file.path()));
        // Done after the folder is added, so that an ampersand there is doubled too and not taken
        // for a mnemonic.
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The tenth item, i = 9, is numbered "1&0", so its mnemonic is 0.
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        items.push_back({.text = number + QLatin1Char(' ') + name, .keys = {},
                         .run = [open, path = pictures[i]] { open(path); }});
    }
    items.push_back(platform::menuSeparator());
    items.push_back({.text = QCoreApplication::translate("RecentPictures", "&Clear the list"), .keys = {},
                     .run = [] { forgetRecentPictures(); }});
    return items;
}

} // namespace window
