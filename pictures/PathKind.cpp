#include "PathKind.h"

#include <sys/stat.h>

#include <cerrno>

namespace pictures {

PathKind pathKindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return PathKind::RegularFile;
    if (S_ISDIR(mode))
        return PathKind::Folder;
    if (S_ISFIFO(mode))
        return PathKind::Fifo;
    if (S_ISCHR(mode))
        return PathKind::CharacterDevice;
    if (S_ISBLK(mode))
        return PathKind::BlockDevice;
    if (S_ISSOCK(mode))
        return PathKind::Socket;
    if (S_ISLNK(mode))
        return PathKind::SymbolicLink;
    return PathKind::Other;
}

PathLook lookAtPath(const QByteArray &name, Links links)
{
    struct stat status = {};
    const int result = links == Links::Follow ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status);
    if (result != 0)
        return {PathKind::Missing, errno == ENOENT ? 0 : errno};
    return {pathKindOf(status.st_mode), 0};
}

QString notRegularFileReason(PathKind kind)
{
    switch (kind) {
    case PathKind::RegularFile: return {};
    case PathKind::Missing: return QStringLiteral("no such file");
    case PathKind::Folder: return QStringLiteral("it is a folder");
    case PathKind::Fifo: return QStringLiteral("not a regular file (a FIFO)");
    case PathKind::CharacterDevice: return QStringLiteral("not a regular file (a character device)");
    case PathKind::BlockDevice: return QStringLiteral("not a regular file (a block device)");
    case PathKind::Socket: return QStringLiteral("not a regular file (a socket)");
    case PathKind::SymbolicLink: return QStringLiteral("not a regular file (a symbolic link)");
    case PathKind::Other: break;
    }
    return QStringLiteral("not a regular file");
}

} // namespace pictures
