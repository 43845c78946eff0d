/*
 * Turns a stat's mode into a kind of path, and a kind into the failure the user is shown.
 * lookAtPath() makes a single stat or lstat call and hands the mode to pathKindOf(); where only a
 * regular file will do, the kind goes on to notRegularFileFailure().
 */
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
    // An absent name gives Missing with error 0, while a name below a folder that may not be
    // searched gives Missing with EACCES, so a caller can tell a free name from one that could not
    // be looked at.
    if (result != 0)
        return {PathKind::Missing, errno == ENOENT ? 0 : errno};
    return {pathKindOf(status.st_mode), 0};
}

std::optional<messages::Failure> notRegularFileFailure(PathKind kind)
{
    using messages::Failure;
    using messages::FailureKind;
    const auto notRegular = [](const char *what) {
        return Failure::withDetail(FailureKind::NotRegularFile, QString::fromLatin1(what));
    };
    switch (kind) {
    case PathKind::RegularFile: return std::nullopt;
    case PathKind::Missing: return Failure::systemError(ENOENT, messages::Access::Reading);
    case PathKind::Folder: return Failure::of(FailureKind::Folder);
    case PathKind::Fifo: return notRegular("a FIFO");
    case PathKind::CharacterDevice: return notRegular("a character device");
    case PathKind::BlockDevice: return notRegular("a block device");
    case PathKind::Socket: return notRegular("a socket");
    case PathKind::SymbolicLink: return notRegular("a symbolic link");
    case PathKind::Other: break;
    }
    return Failure::of(FailureKind::NotRegularFile);
}

} // namespace pictures
