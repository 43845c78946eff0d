/*
 * Both ways in end with a descriptor that reads from offset 0 and belongs to the returned
 * PictureInput: openPictureInput() opens a path, pictureInputOf() copies bytes into an anonymous
 * memory file. A refusal returns a separate value that holds only the failure, while the half-made
 * input closes its descriptor as it goes out of scope.
 */
#include "PictureInput.h"

#include "PathKind.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace pictures {

namespace {

using messages::Failure;
using messages::FailureKind;

PictureInput refused(const Failure &failure)
{
    PictureInput input;
    input.failure = failure;
    return input;
}

PictureInput unreachable(int error)
{
    return refused(Failure::systemError(error, messages::Access::Reading));
}

} // namespace

PictureInput::PictureInput(PictureInput &&other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)), failure(std::move(other.failure))
{
}

PictureInput &PictureInput::operator=(PictureInput &&other) noexcept
{
    // Without this test, moving a value onto itself would close the descriptor it goes on holding.
    if (this != &other) {
        if (descriptor >= 0)
            close(descriptor);
        descriptor = std::exchange(other.descriptor, -1);
        failure = std::move(other.failure);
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
        return unreachable(ENOENT);
    const char *name = path.c_str();
    struct stat before = {};
    if (stat(name, &before) != 0)
        return unreachable(errno);
    if (const std::optional<Failure> what = notRegularFileFailure(pathKindOf(before.st_mode)))
        return refused(*what);
    PictureInput input;
    input.descriptor = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (input.descriptor < 0)
        return unreachable(errno);
    // The path may have been changed between the look and the open.
    struct stat opened = {};
    if (fstat(input.descriptor, &opened) != 0)
        return unreachable(errno);
    // This check is on the file that was really opened, so it holds whatever the name leads to by
    // now.
    if (const std::optional<Failure> what = notRegularFileFailure(pathKindOf(opened.st_mode)))
        return refused(*what);
    // The reported size decides, so a file under /proc that reports 0 is refused even if reading
    // it would give bytes.
    if (opened.st_size == 0)
        return refused(Failure::of(FailureKind::EmptyFile));
    return input;
}

PictureInput pictureInputOf(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return refused(Failure::of(FailureKind::EmptyFile));
    PictureInput input;
    input.descriptor = memfd_create("picture", MFD_CLOEXEC);
    if (input.descriptor < 0)
        return refused(Failure::withError(FailureKind::NotHeld, errno));
    const char *data = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    // One write may take only a part: if 4096 of 10000 bytes are taken, 5904 are left, starting at
    // data + 4096.
    while (left > 0) {
        const ssize_t written = write(input.descriptor, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return refused(Failure::withError(FailureKind::NotHeld, errno));
        data += written;
        left -= std::size_t(written);
    }
    // Writing left the offset at the end, where a reader would find nothing.
    lseek(input.descriptor, 0, SEEK_SET);
    return input;
}

} // namespace pictures
