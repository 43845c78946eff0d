#include "UnnamedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pictures {

namespace {

QByteArray procLinkOf(int descriptor)
{
    return "/proc/self/fd/" + QByteArray::number(descriptor);
}

// Whether the kernel lets this process link `descriptor` by itself: the
// check comes before the new name is looked at, so linking it to "." (which
// is always there) says EEXIST when it may, and ENOENT when it may not.
bool mayLinkByDescriptor(int descriptor, int folder)
{
    return ::linkat(descriptor, "", folder, ".", AT_EMPTY_PATH) != 0 && errno == EEXIST;
}

// Whether /proc/self/fd leads to the file open at `descriptor`.
bool procLinkLeadsTo(int descriptor)
{
    struct stat open = {};
    struct stat linked = {};
    return ::fstat(descriptor, &open) == 0 && ::stat(procLinkOf(descriptor).constData(), &linked) == 0 &&
           open.st_dev == linked.st_dev && open.st_ino == linked.st_ino;
}

// A file system or kernel without unnamed files: O_TMPFILE includes
// O_DIRECTORY, so a kernel that does not know it opens the folder itself
// and refuses to write it.
bool meansUnsupported(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

} // namespace

std::optional<UnnamedFile> makeUnnamedFile(int folder, mode_t mode)
{
    const int descriptor = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (descriptor < 0) {
        if (meansUnsupported(errno))
            errno = EOPNOTSUPP;
        return std::nullopt;
    }
    if (mayLinkByDescriptor(descriptor, folder))
        return UnnamedFile{descriptor, NamingRoute::Descriptor};
    if (procLinkLeadsTo(descriptor))
        return UnnamedFile{descriptor, NamingRoute::ProcLink};
    ::close(descriptor);
    errno = EOPNOTSUPP;
    return std::nullopt;
}

bool nameUnnamedFile(const UnnamedFile &file, int folder, const QByteArray &name)
{
    if (file.route == NamingRoute::Descriptor)
        return ::linkat(file.descriptor, "", folder, name.constData(), AT_EMPTY_PATH) == 0;
    return ::linkat(AT_FDCWD, procLinkOf(file.descriptor).constData(), folder, name.constData(), AT_SYMLINK_FOLLOW) == 0;
}

} // namespace pictures
