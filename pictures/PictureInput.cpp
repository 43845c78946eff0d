#include "PictureInput.h"

#include "PathKind.h"
#include "messages/SystemReason.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace pictures {

namespace {

PictureInput refused(const QString &reason)
{
    PictureInput input;
    input.reason = reason;
    return input;
}

} // namespace

PictureInput::PictureInput(PictureInput &&other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)), reason(std::move(other.reason))
{
}

PictureInput &PictureInput::operator=(PictureInput &&other) noexcept
{
    if (this != &other) {
        if (descriptor >= 0)
            close(descriptor);
        descriptor = std::exchange(other.descriptor, -1);
        reason = std::move(other.reason);
    }
    return *this;
}

PictureInput::~PictureInput()
{
    if (descriptor >= 0)
        close(descriptor);
}

PictureInput openPictureInput(const std::filesystem::path &path)
{
    if (path.empty())
        return refused(QStringLiteral("no such file"));
    const char *name = path.c_str();
    struct stat before = {};
    if (stat(name, &before) != 0)
        return refused(messages::systemReason(errno, messages::Access::Reading));
    if (const QString what = notRegularFileReason(pathKindOf(before.st_mode)); !what.isEmpty())
        return refused(what);
    PictureInput input;
    input.descriptor = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (input.descriptor < 0)
        return refused(messages::systemReason(errno, messages::Access::Reading));
    // The path may have been changed between the look and the open.
    struct stat opened = {};
    if (fstat(input.descriptor, &opened) != 0)
        return refused(messages::systemReason(errno, messages::Access::Reading));
    if (const QString what = notRegularFileReason(pathKindOf(opened.st_mode)); !what.isEmpty())
        return refused(what);
    if (opened.st_size == 0)
        return refused(QStringLiteral("the file is empty"));
    return input;
}

PictureInput pictureInputOf(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return refused(QStringLiteral("the file is empty"));
    PictureInput input;
    input.descriptor = memfd_create("picture", MFD_CLOEXEC);
    if (input.descriptor < 0)
        return refused(QStringLiteral("it cannot be held (%1)").arg(messages::systemReason(errno)));
    const char *data = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    while (left > 0) {
        const ssize_t written = write(input.descriptor, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return refused(QStringLiteral("it cannot be held (%1)").arg(messages::systemReason(errno)));
        data += written;
        left -= std::size_t(written);
    }
    lseek(input.descriptor, 0, SEEK_SET);
    return input;
}

} // namespace pictures
