/*
 * Steps once through a list of neighbouring pictures taken at construction, so later changes to
 * the folder do not affect the walk. The caller alternates next() with passOver() for each
 * failure, then asks for a note.
 */
#include "FolderWalk.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace window {

FolderWalk::FolderWalk(const QString &path, FolderDirection direction)
    : m_pictures(picturesBeside(path, direction))
    , m_direction(direction)
{
}

std::optional<QString> FolderWalk::next()
{
    if (m_next >= m_pictures.size())
        return std::nullopt;
    // Kept after the index moves on, since passOver() and opening() refer to this path.
    m_opening = m_pictures[m_next++];
    return m_opening;
}

void FolderWalk::passOver()
{
    m_skipped << QFileInfo(m_opening).fileName();
}

QString FolderWalk::skippedNote() const
{
    if (m_skipped.size() == 1)
        return QCoreApplication::translate("FolderWalk", "skipped %1, which cannot be opened").arg(m_skipped.front());
    if (m_skipped.size() > 1)
        return QCoreApplication::translate("FolderWalk", "skipped %1 files that cannot be opened").arg(m_skipped.size());
    return {};
}

QString FolderWalk::endNote() const
{
    // Skipped files come first, then the end reached, joined by "; ".
    QStringList notes;
    if (!m_skipped.isEmpty())
        notes << skippedNote();
    notes << (m_direction == FolderDirection::Next
                  ? QCoreApplication::translate("FolderWalk", "the last picture in the folder")
                  : QCoreApplication::translate("FolderWalk", "the first picture in the folder"));
    return notes.join(QStringLiteral("; "));
}

} // namespace window
