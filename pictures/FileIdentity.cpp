/*
 * Tells files apart by device and inode instead of by name, so two hard links to one file both
 * match a single entry in the kept list.
 */
#include "FileIdentity.h"

#include <algorithm>

namespace pictures {

FileIdentity identityOf(const struct stat &status)
{
    return {status.st_dev, status.st_ino};
}

std::optional<FileIdentity> identityOfFile(const QByteArray &name)
{
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

bool isKept(const KeptFiles &kept, const struct stat &status)
{
    return std::find(kept.begin(), kept.end(), identityOf(status)) != kept.end();
}

} // namespace pictures
