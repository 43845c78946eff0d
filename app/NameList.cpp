/*
 * Turns a list of picture names, from a file or standard input, into paths. The whole list is read
 * into memory before it is split, so a failed read or an overlong list gives no names at all, only
 * a message in `failure`. Names stay raw bytes; only the list's own name is decoded, for messages.
 */
#include "NameList.h"

#include "messages/Messages.h"
#include "messages/SystemReason.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace app {

namespace {

// The longest list read: several hundred thousand names.
constexpr qsizetype LongestList = 64 * 1024 * 1024;

enum class ListRead { Whole, Failed, TooLong };

// Reads `descriptor` to its end, up to LongestList bytes; on a failure,
// errno says why.
ListRead readToEnd(int descriptor, QByteArray &bytes)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got == 0)
            return ListRead::Whole;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return ListRead::Failed;
        }
        // Checked before appending, so `bytes` never outgrows the limit; a list of exactly
        // 67108864 bytes still passes.
        if (bytes.size() + got > LongestList)
            return ListRead::TooLong;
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
    const ListRead read = descriptor >= 0 ? readToEnd(descriptor, bytes) : ListRead::Failed;
    // Saved before close() and the message building, which may change errno; it holds the reason
    // whether open() or read() failed.
    const int error = errno;
    if (descriptor >= 0 && !standardInput)
        ::close(descriptor);
    const QString name = standardInput ? QStringLiteral("standard input") : QFile::decodeName(list);
    if (read == ListRead::TooLong) {
        failure = messages::cannotReadMessage(
            name, QStringLiteral("the list of pictures is longer than %1 MB").arg(LongestList / (1024 * 1024)));
        return std::nullopt;
    }
    if (read == ListRead::Failed) {
        failure = messages::cannotReadMessage(name, messages::systemReason(error, messages::Access::Reading));
        return std::nullopt;
    }
    std::vector<std::filesystem::path> names;
    // Empty pieces are dropped: "a\n\nb\n" gives a and b, and an empty list gives an empty vector,
    // not a failure.
    for (const QByteArray &name : bytes.split(end == NameEnd::Nul ? '\0' : '\n'))
        if (!name.isEmpty())
            names.emplace_back(name.toStdString());
    return names;
}

} // namespace app
