#pragma once

#include "FolderPictures.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace window {

// One press of Page Down or Page Up: the pictures beside the shown one in
// its folder, tried nearest first until one opens, and what the title is to
// say of those passed over and of the folder's end.
class FolderWalk
{
public:
    // From the file at `path`, which need not exist any more.
    FolderWalk(const QString &path, FolderDirection direction);

    // The next picture to try, now the one being opened; none at the
    // folder's end.
    std::optional<QString> next();
    const QString &opening() const { return m_opening; }
    // The picture being opened cannot be.
    void passOver();

    // What the title adds for the files passed over: empty for none.
    QString skippedNote() const;
    // What it says at the folder's end, with them.
    QString endNote() const;

private:
    QStringList m_pictures;
    qsizetype m_next = 0;
    QString m_opening;
    QStringList m_skipped;
    FolderDirection m_direction;
};

} // namespace window
