/*
 * Copies standard input into an anonymous memory file, so that input from a pipe can be opened by
 * path and read like a picture on disk. standardInputFile() does the copying on its first call and
 * hands out the stored result, a path or a failure, from then on.
 */
#include "StandardInput.h"

#include "StandardStreams.h"
#include "WriteAll.h"

#include <array>
#include <cerrno>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace pictures {

namespace {

// Far more than any picture of the largest size takes in any format.
constexpr std::size_t LargestInput = std::size_t(512) << 20;

using messages::Failure;
using messages::FailureKind;

StandardInputFile withoutInput(const Failure &failure)
{
    return {std::nullopt, failure};
}

StandardInputFile readStandardInput()
{
    if (wasClosedAtStart(STDIN_FILENO))
        return withoutInput(Failure::of(FailureKind::StandardInputClosed));
    if (::isatty(STDIN_FILENO))
        return withoutInput(Failure::of(FailureKind::StandardInputIsTerminal));
    // Left open on success, since the /proc path returned below leads to the file only while this
    // descriptor stays open.
    const int file = ::memfd_create("kelvane-bitmap standard input", MFD_CLOEXEC);
    if (file < 0)
        return withoutInput(Failure::withError(FailureKind::StandardInputNotKept, errno));
    std::array<char, 65536> buffer;
    std::size_t total = 0;
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            const int error = errno;
            ::close(file);
            return withoutInput(Failure::withError(FailureKind::StandardInputNotRead, error));
        }
        if (count == 0)
            break;
        total += std::size_t(count);
        // Counted before the block is written, so exactly 512 MiB is accepted and one byte more is
        // refused without being stored.
        if (total > LargestInput) {
            ::close(file);
            Failure tooLong = Failure::of(FailureKind::StandardInputTooLong);
            // The limit is given in MiB: 512 << 20 bytes shifted back by 20 is 512.
            tooLong.limit = qint64(LargestInput >> 20);
            return withoutInput(tooLong);
        }
        if (!writeAll(file, buffer.data(), std::size_t(count))) {
            const int error = errno;
            ::close(file);
            return withoutInput(Failure::withError(FailureKind::StandardInputNotKept, error));
        }
    }
    // Opened again by this name, the file reads from its start.
    return {std::filesystem::path("/proc/self/fd/" + std::to_string(file)), {}};
}

} // namespace

bool isStandardInput(const std::filesystem::path &picture)
{
    return picture.native() == "-";
}

StandardInputFile standardInputFile()
{
    // The input is used up by reading, so a failure is kept as well and not tried again.
    // Initialising a static local also makes threads that call at the same time wait for one
    // reading.
    static const StandardInputFile file = readStandardInput();
    return file;
}

} // namespace pictures
