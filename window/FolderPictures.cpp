#include "FolderPictures.h"

#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace window {

namespace {

QSet<QString> readableExtensions()
{
    QSet<QString> extensions;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        extensions.insert(QString::fromLatin1(format).toLower());
    return extensions;
}

// The desktop's language; in the C locale, where Qt's collator compares
// code points and leaves numbers as text, English.
QLocale collationLocale()
{
    const QLocale desktop;
    return desktop.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : desktop;
}

// Names in natural order, ties broken by their bytes, so that the order is
// total and the same every time.
class NaturalOrder
{
public:
    NaturalOrder()
        : m_collator(collationLocale())
    {
        m_collator.setNumericMode(true);
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    }

    bool operator()(QStringView a, QStringView b) const
    {
        const int order = m_collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    }

private:
    QCollator m_collator;
};

} // namespace

namespace {

QStringList listedAndSorted(const QString &folder)
{
    const QSet<QString> extensions = readableExtensions();
    QStringList names;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files))
        if (extensions.contains(entry.suffix().toLower()))
            names << entry.fileName();
    std::sort(names.begin(), names.end(), NaturalOrder());
    QStringList paths;
    const QDir dir(folder);
    for (const QString &name : names)
        paths << dir.filePath(name);
    return paths;
}

} // namespace

// The last folder listed is kept while its modification time stays the
// same (adding, removing or renaming an entry changes it), so that paging
// through a folder of many thousand files does not list and sort it again
// at every key. A file system keeps times in steps of a clock tick, so a
// listing made within a second of the folder's last change is not kept: a
// change in the same tick would leave the time as it was.
QStringList picturesInFolder(const QString &folder)
{
    struct Listed
    {
        QString folder;
        QDateTime modified;
        QStringList pictures;
    };
    static Listed last;
    const QFileInfo info(folder);
    const QDateTime modified = info.lastModified();
    if (modified.isValid() && last.folder == info.absoluteFilePath() && last.modified == modified)
        return last.pictures;
    const QDateTime listedAt = QDateTime::currentDateTime();
    QStringList pictures = listedAndSorted(folder);
    if (modified.isValid() && modified.secsTo(listedAt) >= 1)
        last = {info.absoluteFilePath(), modified, pictures};
    else
        last = {};
    return pictures;
}

QStringList picturesBeside(const QString &path, FolderDirection direction)
{
    const QFileInfo file(path);
    const QStringList pictures = picturesInFolder(file.path());
    // The listing's paths are the folder's and a name each: searched by
    // their names, without asking the file system about each.
    const auto nameOf = [](const QString &picture) {
        return QStringView(picture).sliced(picture.lastIndexOf(u'/') + 1);
    };
    const NaturalOrder order;
    const QString name = file.fileName();
    if (direction == FolderDirection::Next) {
        const auto after = std::upper_bound(pictures.cbegin(), pictures.cend(), name,
                                            [&](const QString &value, const QString &picture) {
                                                return order(value, nameOf(picture));
                                            });
        return pictures.mid(after - pictures.cbegin());
    }
    const auto before = std::lower_bound(pictures.cbegin(), pictures.cend(), name,
                                         [&](const QString &picture, const QString &value) {
                                             return order(nameOf(picture), value);
                                         });
    QStringList earlier = pictures.mid(0, before - pictures.cbegin());
    std::reverse(earlier.begin(), earlier.end());
    return earlier;
}

} // namespace window
