#include "WholeFile.h"

#include "DescriptorDevice.h"
#include "UnnamedFile.h"

#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pictures {

namespace {

// Tries before giving up on finding a temporary name no one has taken.
constexpr int NameTries = 16;

WholeFileResult failed(int error)
{
    return {WholeFileResult::Outcome::Failed, messages::Failure::systemError(error, messages::Access::Writing)};
}

constexpr char TemporaryPrefix[] = ".kelvane-bitmap-";
constexpr char TemporarySuffix[] = ".part";

// The start of the temporary names that process `pid` makes.
QByteArray temporaryNameStart(pid_t pid)
{
    return TemporaryPrefix + QByteArray::number(qlonglong(pid)) + '-';
}

// ".kelvane-bitmap-PID-RANDOM.part": the writing process's id, so that the
// files of a process that died can be found (removeTemporariesOf()).
QByteArray temporaryName()
{
    return temporaryNameStart(::getpid()) + QByteArray::number(QRandomGenerator::system()->generate64(), 36) +
           TemporarySuffix;
}

// Whether `name` is a temporary name process `pid` makes, in exactly that form.
bool isTemporaryNameOf(const QByteArray &name, pid_t pid)
{
    const QByteArray start = temporaryNameStart(pid);
    if (!name.startsWith(start) || !name.endsWith(TemporarySuffix))
        return false;
    const QByteArray random = name.sliced(start.size()).chopped(qsizetype(sizeof(TemporarySuffix) - 1));
    return !random.isEmpty() &&
           std::all_of(random.begin(), random.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// Tries `made(name)` under fresh temporary names until it holds, or fails
// for another reason than the name being taken, or every try's name was;
// the name it held for, or empty with errno set.
template <typename Made>
QByteArray underTemporaryName(Made made)
{
    for (int tries = 0; tries < NameTries; ++tries) {
        const QByteArray name = temporaryName();
        if (made(name))
            return name;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// Made in the folder, mode `mode` less the umask; -1 with errno set when it
// cannot be.
int makeTemporary(int folder, QByteArray &name, mode_t mode)
{
    int descriptor = -1;
    name = underTemporaryName([&](const QByteArray &tried) {
        descriptor = ::openat(folder, tried.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        return descriptor >= 0;
    });
    return descriptor;
}

// Whether a flush failed only because the file system cannot flush, which
// is let be.
bool cannotFlushHere(int error)
{
    return error == EINVAL || error == EROFS || error == ENOTSUP;
}

// Flushes the file to the disk, as a save does.
bool syncToDisk(int descriptor)
{
    return ::fdatasync(descriptor) == 0 || cannotFlushHere(errno);
}

// Puts the finished temporary file in place under `name`.
WholeFileResult place(int folder, const QByteArray &temporary, const QByteArray &name, Replacing replacing)
{
    if (replacing == Replacing::Allowed) {
        if (::renameat(folder, temporary.constData(), folder, name.constData()) != 0)
            return failed(errno);
        return {};
    }
    if (::renameat2(folder, temporary.constData(), folder, name.constData(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno == EEXIST)
        return {WholeFileResult::Outcome::AlreadyThere, {}};
    if (errno != EINVAL && errno != ENOSYS)
        return failed(errno);
    // No such rename here: a new link never replaces either.
    if (::linkat(folder, temporary.constData(), folder, name.constData(), 0) != 0)
        return errno == EEXIST ? WholeFileResult{WholeFileResult::Outcome::AlreadyThere, {}} : failed(errno);
    ::unlinkat(folder, temporary.constData(), 0);
    return {};
}

// Gives the finished unnamed file the name `name`. A new link never
// replaces anything; where something is at the name and may be replaced,
// the file is linked under a hidden temporary name and renamed over it at
// once, which is the one instant a kill can leave a file behind (one that
// removeTemporariesOf() finds).
WholeFileResult placeUnnamed(const UnnamedFile &file, int folder, const QByteArray &name, Replacing replacing)
{
    if (nameUnnamedFile(file, folder, name))
        return {};
    if (errno != EEXIST)
        return failed(errno);
    if (replacing == Replacing::Nothing)
        return {WholeFileResult::Outcome::AlreadyThere, {}};
    const QByteArray hidden =
        underTemporaryName([&](const QByteArray &tried) { return nameUnnamedFile(file, folder, tried); });
    if (hidden.isEmpty())
        return failed(errno);
    if (::renameat(folder, hidden.constData(), folder, name.constData()) != 0) {
        const int error = errno;
        ::unlinkat(folder, hidden.constData(), 0);
        return failed(error);
    }
    return {};
}

// Flushes the folder's entries to the disk, so that the name just given
// survives a power cut as the file's bytes do. A folder that cannot be
// read (write and search permission only) cannot be flushed by this
// process, and file systems that cannot flush are let be.
WholeFileResult flushFolder(int folder)
{
    const int readable = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable < 0)
        return {};
    const bool flushed = ::fsync(readable) == 0 || cannotFlushHere(errno);
    const int error = errno;
    ::close(readable);
    return flushed ? WholeFileResult{} : failed(error);
}

// What lies at `name` in the folder, itself rather than what a link leads
// to; false when nothing does.
bool lookAt(int folder, const QByteArray &name, struct stat &status)
{
    return ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

WholeFileResult writeWholeFile(int folder, const QByteArray &name, Replacing replacing, const KeptFiles &kept,
                               const FileFiller &fill)
{
    struct stat there = {};
    const bool existing = lookAt(folder, name, there);
    if (existing && replacing == Replacing::Nothing)
        return {WholeFileResult::Outcome::AlreadyThere, {}};
    if (existing && isKept(kept, there))
        return {WholeFileResult::Outcome::Kept, {}};
    const bool keepsMode = existing && S_ISREG(there.st_mode);

    // Until its mode is set, a file that replaces another is this user's
    // alone.
    const mode_t mode = keepsMode ? 0600 : 0666;
    // Unnamed until whole where the file system can; named and removed on
    // failure where it cannot.
    const std::optional<UnnamedFile> unnamed = makeUnnamedFile(folder, mode);
    if (!unnamed && errno != EOPNOTSUPP)
        return failed(errno);
    QByteArray temporary;
    const int descriptor = unnamed ? unnamed->descriptor : makeTemporary(folder, temporary, mode);
    if (descriptor < 0)
        return failed(errno);
    WholeFileResult result;
    {
        DescriptorDevice device(descriptor);
        const std::optional<messages::Failure> failure = fill(device);
        if (!device.flushBuffer())
            result = failed(device.writeError());
        else if (failure)
            result = {WholeFileResult::Outcome::Failed, *failure};
    }
    if (result.outcome == WholeFileResult::Outcome::Written && keepsMode &&
        ::fchmod(descriptor, there.st_mode & 0777) != 0)
        result = failed(errno);
    if (result.outcome == WholeFileResult::Outcome::Written && !syncToDisk(descriptor))
        result = failed(errno);
    // A named file is closed first, its last error seen; an unnamed one
    // needs its descriptor until it has its name.
    if (!unnamed && ::close(descriptor) != 0 && result.outcome == WholeFileResult::Outcome::Written && errno != EINTR)
        result = failed(errno);
    // Looked at again: what is there now is what the rename replaces.
    if (result.outcome == WholeFileResult::Outcome::Written && replacing == Replacing::Allowed &&
        lookAt(folder, name, there) && isKept(kept, there))
        result = {WholeFileResult::Outcome::Kept, {}};
    if (result.outcome == WholeFileResult::Outcome::Written)
        result = unnamed ? placeUnnamed(*unnamed, folder, name, replacing) : place(folder, temporary, name, replacing);
    if (unnamed)
        ::close(descriptor);
    else if (result.outcome != WholeFileResult::Outcome::Written)
        ::unlinkat(folder, temporary.constData(), 0);
    if (result.outcome == WholeFileResult::Outcome::Written)
        result = flushFolder(folder);
    return result;
}

WholeFileResult writeWholeFileAt(const QByteArray &path, Replacing replacing, const KeptFiles &kept,
                                 const FileFiller &fill)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folderName = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const QByteArray name = path.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return failed(EISDIR);
    const int folder = ::open(folderName.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return failed(errno);
    const WholeFileResult result = writeWholeFile(folder, name, replacing, kept, fill);
    ::close(folder);
    return result;
}

void removeTemporariesOf(int folder, pid_t pid)
{
    // A descriptor of its own, so that reading the folder moves no offset
    // the caller's descriptor shares.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR *entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    while (const dirent *entry = ::readdir(entries)) {
        struct stat status;
        if (isTemporaryNameOf(entry->d_name, pid) &&
            ::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

} // namespace pictures
