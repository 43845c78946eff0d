#include "StandardInput.h"

#include "StandardStreams.h"
#include "WriteAll.h"
#include "messages/SystemReason.h"

#include <array>
#include <cerrno>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace pictures {

namespace {

// Far more than any picture of the largest size takes in any format.
constexpr std::size_t LargestInput = std::size_t(512) << 20;

StandardInputFile readStandardInput()
{
    if (wasClosedAtStart(STDIN_FILENO))
        return {std::nullopt, QStringLiteral("standard input is closed")};
    if (::isatty(STDIN_FILENO))
        return {std::nullopt, QStringLiteral("standard input is a terminal, not a picture")};
    const int file = ::memfd_create("kelvane-bitmap standard input", MFD_CLOEXEC);
    if (file < 0)
        return {std::nullopt, QStringLiteral("standard input cannot be kept (%1)").arg(messages::systemReason(errno))};
    std::array<char, 65536> buffer;
    std::size_t total = 0;
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            const int error = errno;
            ::close(file);
            return {std::nullopt, QStringLiteral("standard input cannot be read (%1)").arg(messages::systemReason(error))};
        }
        if (count == 0)
            break;
        total += std::size_t(count);
        if (total > LargestInput) {
            ::close(file);
            return {std::nullopt, QStringLiteral("standard input holds more than %1 MB").arg(LargestInput >> 20)};
        }
        if (!writeAll(file, buffer.data(), std::size_t(count))) {
            const int error = errno;
            ::close(file);
            return {std::nullopt, QStringLiteral("standard input cannot be kept (%1)").arg(messages::systemReason(error))};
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
    static const StandardInputFile file = readStandardInput();
    return file;
}

} // namespace pictures
