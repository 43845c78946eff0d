/*
 * Gives the decoder process two functions to run in place of decoding, one before the sandbox
 * closes and one inside it. The first leaves an open status file on standard input and a flag in
 * memory; the second reads both and tries calls to see which are refused. They have to run in this
 * order and in the same process, since nothing else carries the facts across.
 */
#include "DecoderProbe.h"

#include "decoder/SharedPixels.h"

#include <QStringList>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace testsupport {

namespace {

// Whether the shared memory for the pixels was handed to the process, seen
// before the sandbox closes it.
bool sharedPixelsHanded = false;

// /proc/self/status on standard input: the sandbox closes every other
// descriptor, and opens none.
void openStatusOnStandardInput()
{
    // Its descriptor, rather than whatever starting Qt opened there.
    char link[256] = {};
    // The link of a memfd reads as "/memfd:", its name and a suffix, hence the comparison of the
    // beginning only. readlink() adds no terminator; the zeroed buffer, filled to one byte less
    // than its size, supplies it.
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(decoder::SharedPixelsDescriptor);
    sharedPixelsHanded = readlink(path.constData(), link, sizeof link - 1) > 0 &&
                         QByteArray(link).startsWith("/memfd:kelvane-pixels");
    const int status = open("/proc/self/status", O_RDONLY);
    dup2(status, STDIN_FILENO);
    close(status);
}

// Reads errno, so it must follow the tested call with no other call between them. It gives the
// name, such as EPERM, not the message.
QString outcome(bool succeeded)
{
    return succeeded ? QStringLiteral("allowed") : QString::fromLatin1(strerrorname_np(errno));
}

// The soft limit, then the hard one, as in "3/3".
QString limit(int resource)
{
    rlimit value{};
    if (getrlimit(resource, &value) != 0)
        return outcome(false);
    const auto side = [](rlim_t side) {
        return side == RLIM_INFINITY ? QStringLiteral("unlimited") : QString::number(side);
    };
    return side(value.rlim_cur) + QLatin1Char('/') + side(value.rlim_max);
}

QString lookInside()
{
    QStringList facts;
    char text[8192] = {};
    // The kernel makes this text when it is read, so a file opened before the sandbox still
    // reports the state inside it.
    const ssize_t length = pread(STDIN_FILENO, text, sizeof text - 1, 0);
    if (length < 0)
        facts << QStringLiteral("status=") + outcome(false);
    for (const QString &line : QString::fromLatin1(text, length > 0 ? length : 0).split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char(':'), 0, 0);
        static const QStringList wanted = {"Seccomp", "NoNewPrivs", "CapInh", "CapPrm", "CapEff", "CapBnd",
                                           "CapAmb",  "Uid",        "Gid",    "Groups", "Threads"};
        // Tabs between values become single spaces: four tabbed zeros after "Uid:" give "Uid=0 0 0
        // 0".
        if (wanted.contains(key))
            facts << key + QLatin1Char('=') + line.section(QLatin1Char(':'), 1).simplified();
    }
    facts << QStringLiteral("SharedPixels=") + (sharedPixelsHanded ? QStringLiteral("handed") : QStringLiteral("none"));
    facts << QStringLiteral("RLIMIT_NOFILE=") + limit(RLIMIT_NOFILE) << QStringLiteral("RLIMIT_CPU=") + limit(RLIMIT_CPU)
          << QStringLiteral("RLIMIT_FSIZE=") + limit(RLIMIT_FSIZE) << QStringLiteral("RLIMIT_CORE=") + limit(RLIMIT_CORE)
          << QStringLiteral("RLIMIT_AS=") + limit(RLIMIT_AS);

    const int duplicate = dup(STDOUT_FILENO);
    facts << QStringLiteral("dup=") + outcome(duplicate >= 0);
    const int opened = open("/etc/passwd", O_RDONLY);
    facts << QStringLiteral("open=") + outcome(opened >= 0);
    const int socketMade = socket(AF_UNIX, SOCK_STREAM, 0);
    facts << QStringLiteral("socket=") + outcome(socketMade >= 0);
    const pid_t forked = fork();
    // Leaves at once, without running the exit handlers the child inherited or going on with the
    // probe.
    if (forked == 0)
        _exit(0);
    facts << QStringLiteral("fork=") + outcome(forked > 0);
    if (forked > 0)
        waitpid(forked, nullptr, 0);
    // Within the hard limit: the kernel would allow it.
    rlimit cpu{};
    getrlimit(RLIMIT_CPU, &cpu);
    const rlimit raised{cpu.rlim_max, cpu.rlim_max};
    facts << QStringLiteral("raise_RLIMIT_CPU=") + outcome(setrlimit(RLIMIT_CPU, &raised) == 0);
    // Tried after dup, open and socket: were it allowed, no new descriptor could be made and their
    // results would say nothing about the sandbox.
    const rlimit lowered{0, 0};
    facts << QStringLiteral("lower_RLIMIT_NOFILE=") + outcome(setrlimit(RLIMIT_NOFILE, &lowered) == 0);
    // Names the process by its id instead of 0, another way to reach the same limit, which a
    // filter has to refuse as well.
    facts << QStringLiteral("prlimit64_set_on_itself=") +
                 outcome(syscall(SYS_prlimit64, getpid(), RLIMIT_CPU, &raised, nullptr) == 0);
    return facts.join(QLatin1Char(';'));
}

} // namespace

decoder::DecoderProbe sandboxProbe()
{
    return {openStatusOnStandardInput, lookInside};
}

} // namespace testsupport
