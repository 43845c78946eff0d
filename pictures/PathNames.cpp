/*
 * Converts between Qt's strings and native paths through QFile's own encoding, the same in both
 * directions.
 */
#include "PathNames.h"

#include <QFile>

namespace pictures {

std::filesystem::path picturePath(const QString &name)
{
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString pictureName(const std::filesystem::path &path)
{
    return QFile::decodeName(path.c_str());
}

} // namespace pictures
