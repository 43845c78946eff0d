#include "NameList.h"

#include "messages/Messages.h"
#include "messages/SystemReason.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace app {

namespace {

// Reads `descriptor` to its end; false, with errno saying why, on a failure.
bool readToEnd(int descriptor, QByteArray &bytes)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.append(buffer, got);
    }
}

} // namespace

std::optional<std::vector<std::filesystem::path>> readNameList(const QByteArray &list, NameEnd end,
                                                               QString &failure)
{
    const bool standardInput = list == "-";
    const int descriptor = standardInput ? STDIN_FILENO : ::open(list.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    QByteArray bytes;
    const bool read = descriptor >= 0 && readToEnd(descriptor, bytes);
    const int error = errno;
    if (descriptor >= 0 && !standardInput)
        ::close(descriptor);
    if (!read) {
        failure = messages::cannotReadMessage(standardInput ? QStringLiteral("standard input") : QFile::decodeName(list),
                                              messages::systemReason(error, messages::Access::Reading));
        return std::nullopt;
    }
    std::vector<std::filesystem::path> names;
    for (const QByteArray &name : bytes.split(end == NameEnd::Nul ? '\0' : '\n'))
        if (!name.isEmpty())
            names.emplace_back(name.toStdString());
    return names;
}

} // namespace app
