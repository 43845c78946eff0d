#include "OwnChild.h"

#include "ChildHandshake.h"

#include <signal.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <vector>

namespace processes {

namespace {

// The path this program was started by (execve's first argument, which
// the kernel keeps in the auxiliary vector) and the working folder it was
// started in, taken as the program loads, before anything can change its
// working folder.
struct StartedAs
{
    QByteArray path;
    QByteArray folder;
};

const StartedAs &startedAs()
{
    static const StartedAs started = [] {
        StartedAs as;
        if (const auto *path = reinterpret_cast<const char *>(getauxval(AT_EXECFN)))
            as.path = path;
        std::array<char, 4096> buffer{};
        if (getcwd(buffer.data(), buffer.size()))
            as.folder = buffer.data();
        return as;
    }();
    return started;
}

// Taken at load time (see startedAs()).
[[maybe_unused]] const StartedAs &takenAtLoad = startedAs();

// The executable by the path it was started by, made absolute against the
// folder it was started in; empty when that is unknown.
QByteArray executableByStartPath()
{
    const StartedAs &started = startedAs();
    if (started.path.isEmpty() || started.path.startsWith('/'))
        return started.path;
    if (started.folder.isEmpty())
        return {};
    return started.folder + '/' + started.path;
}

// This executable, as a path to start again. Read once: a debugger or
// valgrind gives the program's own path, not its own. Without /proc it is
// the path the program was started by.
const QByteArray &ownExecutable()
{
    static const QByteArray path = [] {
        std::array<char, 4096> buffer{};
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
        if (length > 0)
            return QByteArray(buffer.data(), length);
        const QByteArray started = executableByStartPath();
        return started.isEmpty() ? QByteArray("/proc/self/exe") : started;
    }();
    return path;
}

// Whether the running executable is still at the path it was started from:
// an upgrade that puts another file there leaves it "(deleted)". Read again
// each time, through the link the kernel keeps (which valgrind and debuggers
// answer with the program's own path).
bool runningExecutableIsInPlace()
{
    std::array<char, 4096> buffer{};
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return length <= 0 || !QByteArray(buffer.data(), length).endsWith(" (deleted)");
}

// The signal state a child starts with (see startOwnChild()).
class SignalReset
{
public:
    explicit SignalReset(std::span<const int> inherited)
    {
        sigset_t blocked;
        pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
        sigset_t mask;
        sigemptyset(&mask);
        sigset_t defaults;
        sigfillset(&defaults);
        for (const int signal : inherited) {
            if (sigismember(&blocked, signal) == 1)
                sigaddset(&mask, signal);
            sigdelset(&defaults, signal);
        }
        posix_spawnattr_init(&m_attributes);
        posix_spawnattr_setsigmask(&m_attributes, &mask);
        posix_spawnattr_setsigdefault(&m_attributes, &defaults);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SignalReset() { posix_spawnattr_destroy(&m_attributes); }
    SignalReset(const SignalReset &) = delete;
    SignalReset &operator=(const SignalReset &) = delete;

    const posix_spawnattr_t *attributes() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};

} // namespace

StartedChild startOwnChild(const char *option, const QByteArrayList &arguments, const FileActions &descriptors,
                           std::span<const int> inheritedSignals)
{
    const SignalReset signalReset(inheritedSignals);
    // Children run the very program that starts them, whose protocol they
    // share, never a newer one an upgrade put under its name.
    QByteArray program = runningExecutableIsInPlace() ? ownExecutable() : QByteArray("/proc/self/exe");
    QByteArray named(option);
    QByteArrayList following = arguments;
    std::vector<char *> commandLine{program.data(), named.data()};
    for (QByteArray &argument : following)
        commandLine.push_back(argument.data());
    commandLine.push_back(nullptr);
    ChildEnvironment environment;
    StartedChild child;
    child.error = posix_spawn(&child.pid, program.constData(), descriptors.actions(), signalReset.attributes(),
                              commandLine.data(), environment.variables());
    if (child.error == ENOENT && program != "/proc/self/exe") {
        // The executable went just now: the running one is still there.
        program = "/proc/self/exe";
        commandLine.front() = program.data();
        child.error = posix_spawn(&child.pid, program.constData(), descriptors.actions(), signalReset.attributes(),
                                  commandLine.data(), environment.variables());
    }
    if (child.error != 0)
        child.pid = -1;
    return child;
}

} // namespace processes
