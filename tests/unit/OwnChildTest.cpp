// processes::startOwnChild() seen from the child it starts: the tests'
// executable started again as a probe (OwnChildProbe.h) that writes back
// its command line, environment, signals and descriptors.
#include "OwnChildProbe.h"

#include "processes/ChildHandshake.h"
#include "processes/OwnChild.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

extern char **environ;

namespace {

using processes::FileActions;
using testsupport::OwnChildProbeOption;
using testsupport::OwnChildReport;
using testsupport::linkTarget;

QByteArray ownExecutable()
{
    return linkTarget("/proc/self/exe");
}

// What descriptor `descriptor` of this process is open on.
QByteArray openOn(int descriptor)
{
    return linkTarget("/proc/self/fd/" + QByteArray::number(descriptor));
}

QByteArray readToEnd(int descriptor)
{
    QByteArray bytes;
    std::array<char, 4096> buffer;
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return bytes;
        bytes.append(buffer.data(), count);
    }
}

// The exit status of `pid`, or -1 when it did not exit.
int exitStatusOf(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One start of the probe: how the start went, what the probe wrote back
// and how it ended.
struct ProbeRun
{
    processes::StartedChild child;
    OwnChildReport report;
    int status = -1;
    // What the probe's standard output was open on.
    QByteArray answerPipe;
};

// Starts the probe with `arguments` and `inheritedSignals`, its standard
// output a pipe read here, its other descriptors as `arrange` makes them.
ProbeRun runProbe(const std::function<void(FileActions &)> &arrange, const QByteArrayList &arguments = {},
                  std::span<const int> inheritedSignals = {})
{
    ProbeRun run;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe: " << std::strerror(errno);
        return run;
    }
    run.answerPipe = openOn(ends[0]);
    {
        FileActions descriptors;
        descriptors.duplicate(ends[1], STDOUT_FILENO);
        arrange(descriptors);
        run.child = processes::startOwnChild(OwnChildProbeOption, arguments, descriptors, inheritedSignals);
    }
    ::close(ends[1]);
    if (run.child.error == 0) {
        run.report = testsupport::readOwnChildReport(readToEnd(ends[0]));
        run.status = exitStatusOf(run.child.pid);
    }
    ::close(ends[0]);
    return run;
}

// Standard input and error on /dev/null, the rest closed.
void quietAndClosed(FileActions &descriptors)
{
    descriptors.open(STDIN_FILENO, "/dev/null", O_RDONLY);
    descriptors.open(STDERR_FILENO, "/dev/null", O_WRONLY);
    descriptors.closeFrom(STDERR_FILENO + 1);
}

// The child is this executable, given the option and the arguments as they
// are, however they are spelled; the token is in its environment alone,
// never among its arguments, which every user can read.
TEST(OwnChildTest, StartsThisExecutableWithTheOptionAndTheArguments)
{
    const QByteArrayList arguments{"12345", "two words", "", "--render-lane", "caf\xc3\xa9"};
    const ProbeRun run = runProbe(quietAndClosed, arguments);
    ASSERT_EQ(run.child.error, 0) << std::strerror(run.child.error);
    EXPECT_GT(run.child.pid, 0);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.report.arguments, QByteArrayList({ownExecutable(), OwnChildProbeOption}) + arguments);
}

// The child's environment is this process's, in its order, with the
// handshake's variable holding the token last.
TEST(OwnChildTest, TheEnvironmentIsThisProcesssWithTheToken)
{
    ASSERT_TRUE(qputenv("OWN_CHILD_TEST_VARIABLE", "a value, with spaces"));
    const ProbeRun run = runProbe(quietAndClosed);
    QByteArrayList expected;
    for (char **variable = environ; *variable; ++variable)
        if (!QByteArray(*variable).startsWith(QByteArray(processes::ChildTokenVariable) + '='))
            expected << QByteArray(*variable);
    expected << QByteArray(processes::ChildTokenVariable) + '=' + processes::childToken();
    qunsetenv("OWN_CHILD_TEST_VARIABLE");
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(run.report.environment.contains("OWN_CHILD_TEST_VARIABLE=a value, with spaces"));
    EXPECT_EQ(run.report.environment, expected);
}

// What this process and its calling thread do with a signal.
enum class Treatment { Default, Blocked, Ignored, BlockedAndIgnored, Caught };

// Whether the child is asked to inherit it.
enum class Asked { Reset, Inherited };

struct SignalCase
{
    const char *name;
    int signal;
    Treatment here;
    Asked asked;
    Treatment inChild;
};

extern "C" void catchNothing(int)
{
}

// Gives this process and thread each case's treatment of its signal, and
// takes it back afterwards.
class SignalTreatments
{
public:
    explicit SignalTreatments(const std::vector<SignalCase> &cases)
    {
        pthread_sigmask(SIG_BLOCK, nullptr, &m_mask);
        sigset_t blocked = m_mask;
        for (const SignalCase &entry : cases) {
            struct sigaction action = {};
            sigaction(entry.signal, nullptr, &action);
            m_actions.push_back({entry.signal, action});
            sigemptyset(&action.sa_mask);
            action.sa_flags = 0;
            action.sa_handler = SIG_DFL;
            if (entry.here == Treatment::Ignored || entry.here == Treatment::BlockedAndIgnored)
                action.sa_handler = SIG_IGN;
            if (entry.here == Treatment::Caught)
                action.sa_handler = catchNothing;
            sigaction(entry.signal, &action, nullptr);
            if (entry.here == Treatment::Blocked || entry.here == Treatment::BlockedAndIgnored)
                sigaddset(&blocked, entry.signal);
            else
                sigdelset(&blocked, entry.signal);
        }
        pthread_sigmask(SIG_SETMASK, &blocked, nullptr);
    }
    ~SignalTreatments()
    {
        pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
        for (const auto &[signal, action] : m_actions)
            sigaction(signal, &action, nullptr);
    }
    SignalTreatments(const SignalTreatments &) = delete;
    SignalTreatments &operator=(const SignalTreatments &) = delete;

private:
    sigset_t m_mask;
    std::vector<std::pair<int, struct sigaction>> m_actions;
};

// The child starts with no signal blocked and none ignored, whatever this
// process does with them, but for those it is asked to inherit, which it
// has blocked or ignored as this process has them (a caught one is at its
// default, as exec leaves it).
TEST(OwnChildTest, SignalsAreResetSaveThoseInherited)
{
    const std::vector<SignalCase> cases{
        {"a blocked signal", SIGUSR1, Treatment::Blocked, Asked::Reset, Treatment::Default},
        {"an ignored signal", SIGUSR2, Treatment::Ignored, Asked::Reset, Treatment::Default},
        {"an ignored SIGPIPE", SIGPIPE, Treatment::Ignored, Asked::Reset, Treatment::Default},
        {"a blocked and ignored SIGXCPU", SIGXCPU, Treatment::BlockedAndIgnored, Asked::Reset, Treatment::Default},
        {"a caught signal", SIGWINCH, Treatment::Caught, Asked::Reset, Treatment::Default},
        {"an inherited ignored signal", SIGHUP, Treatment::Ignored, Asked::Inherited, Treatment::Ignored},
        {"an inherited blocked signal", SIGINT, Treatment::Blocked, Asked::Inherited, Treatment::Blocked},
        {"an inherited blocked and ignored signal", SIGQUIT, Treatment::BlockedAndIgnored, Asked::Inherited,
         Treatment::BlockedAndIgnored},
        {"an inherited caught signal", SIGTERM, Treatment::Caught, Asked::Inherited, Treatment::Default},
        {"an inherited signal at its default", SIGALRM, Treatment::Default, Asked::Inherited, Treatment::Default},
    };
    std::vector<int> inherited;
    std::set<int> blocked;
    std::set<int> ignored;
    for (const SignalCase &entry : cases) {
        if (entry.asked == Asked::Inherited)
            inherited.push_back(entry.signal);
        if (entry.inChild == Treatment::Blocked || entry.inChild == Treatment::BlockedAndIgnored)
            blocked.insert(entry.signal);
        if (entry.inChild == Treatment::Ignored || entry.inChild == Treatment::BlockedAndIgnored)
            ignored.insert(entry.signal);
    }
    ProbeRun run;
    {
        const SignalTreatments treatments(cases);
        run = runProbe(quietAndClosed, {}, inherited);
    }
    ASSERT_EQ(run.status, 0);
    for (const SignalCase &entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(run.report.blockedSignals.count(entry.signal), blocked.count(entry.signal)) << "blocked";
        EXPECT_EQ(run.report.ignoredSignals.count(entry.signal), ignored.count(entry.signal)) << "ignored";
    }
    // No other signal either, whatever this process was started with.
    EXPECT_EQ(run.report.blockedSignals, blocked);
    EXPECT_EQ(run.report.ignoredSignals, ignored);
}

// A file of this test's, open without and with close-on-exec.
struct OpenFiles
{
    QTemporaryFile first;
    QTemporaryFile second;
    int inheritable = -1;
    int closedOnExec = -1;

    OpenFiles()
    {
        if (first.open() && second.open()) {
            inheritable = ::open(QFile::encodeName(first.fileName()).constData(), O_RDONLY);
            closedOnExec = ::open(QFile::encodeName(second.fileName()).constData(), O_RDONLY | O_CLOEXEC);
        }
    }
    ~OpenFiles()
    {
        ::close(inheritable);
        ::close(closedOnExec);
    }
    QByteArray firstPath() const { return QFile::encodeName(QFileInfo(first.fileName()).canonicalFilePath()); }
    QByteArray secondPath() const { return QFile::encodeName(QFileInfo(second.fileName()).canonicalFilePath()); }
};

// The child has the descriptors handed to it, where they were put, and no
// other; left open, this process's descriptors without close-on-exec
// reach it too, never those with it.
TEST(OwnChildTest, TheChildHasTheDescriptorsItIsHanded)
{
    const OpenFiles files;
    ASSERT_GE(files.inheritable, 0);
    ASSERT_GE(files.closedOnExec, 0);

    const ProbeRun handed = runProbe([&files](FileActions &descriptors) {
        descriptors.open(STDIN_FILENO, files.secondPath().constData(), O_RDONLY);
        descriptors.open(STDERR_FILENO, "/dev/null", O_WRONLY);
        descriptors.duplicate(files.inheritable, 3);
        descriptors.closeFrom(4);
    });
    ASSERT_EQ(handed.status, 0);
    const std::map<int, QByteArray> expected{
        {STDIN_FILENO, files.secondPath()},
        {STDOUT_FILENO, handed.answerPipe},
        {STDERR_FILENO, "/dev/null"},
        {3, files.firstPath()},
    };
    EXPECT_EQ(handed.report.descriptors, expected);

    const ProbeRun leftOpen = runProbe([](FileActions &descriptors) {
        descriptors.open(STDIN_FILENO, "/dev/null", O_RDONLY);
        descriptors.open(STDERR_FILENO, "/dev/null", O_WRONLY);
    });
    ASSERT_EQ(leftOpen.status, 0);
    ASSERT_TRUE(leftOpen.report.descriptors.count(files.inheritable));
    EXPECT_EQ(leftOpen.report.descriptors.at(files.inheritable), files.firstPath());
    EXPECT_FALSE(leftOpen.report.descriptors.count(files.closedOnExec));
}

// A program whose file has gone since it started (an upgrade removed it)
// starts the executable it is running.
TEST(OwnChildTest, AProgramWhoseFileHasGoneStartsTheRunningExecutable)
{
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("own-child-tests"));
    ASSERT_TRUE(QFile::copy(QFile::decodeName(ownExecutable()), copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner));
    QProcess process;
    process.start(copy, {QString::fromLatin1(testsupport::ProbeWithoutFileOption)});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QByteArray written = process.readAllStandardOutput();
    EXPECT_EQ(process.exitCode(), 0) << written.toStdString();
    EXPECT_FALSE(QFileInfo::exists(copy));
    const OwnChildReport report = testsupport::readOwnChildReport(written);
    ASSERT_EQ(report.arguments.size(), 2) << written.toStdString();
    EXPECT_EQ(report.arguments[0], "/proc/self/exe");
    EXPECT_EQ(report.arguments[1], OwnChildProbeOption);
}

// A child that cannot be started gives posix_spawn()'s error, and no
// process id.
TEST(OwnChildTest, AChildThatCannotStartGivesTheError)
{
    // A descriptor no longer open, far from those the start opens.
    const int someFile = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int closed = ::fcntl(someFile, F_DUPFD_CLOEXEC, 1000);
    ::close(someFile);
    ASSERT_GE(closed, 0);
    ::close(closed);
    const ProbeRun run = runProbe([closed](FileActions &descriptors) { descriptors.duplicate(closed, 3); });
    EXPECT_EQ(run.child.error, EBADF);
    EXPECT_EQ(run.child.pid, -1);
}

// The option typed on a command line, without the token in the
// environment or with something else there, starts no child's work, even
// with the token typed after it.
TEST(OwnChildTest, TheOptionWithoutTheTokenIsNoChildsStart)
{
    const QByteArray token = processes::childToken();
    const QByteArray variable = QByteArray(processes::ChildTokenVariable) + '=';
    const struct
    {
        const char *name;
        QByteArray argument;
        QByteArrayList environment;
    } cases[] = {
        {"no variable", token, {}},
        {"a variable of another form", token, {variable + QByteArray(token.size(), 'g')}},
        {"a variable one digit short", token, {variable + token.chopped(1)}},
        {"an empty token", QByteArray(), {variable}},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        QByteArray program = ownExecutable();
        QByteArray option(OwnChildProbeOption);
        QByteArray argument = entry.argument;
        char *arguments[] = {program.data(), option.data(), argument.data(), nullptr};
        QByteArrayList environment = entry.environment;
        std::vector<char *> variables;
        for (QByteArray &each : environment)
            variables.push_back(each.data());
        variables.push_back(nullptr);
        pid_t pid = -1;
        const int spawned = ::posix_spawn(&pid, program.constData(), &actions, nullptr, arguments, variables.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        ASSERT_EQ(spawned, 0);
        EXPECT_EQ(readToEnd(ends[0]), "unrecognised\n");
        ::close(ends[0]);
        EXPECT_EQ(exitStatusOf(pid), 3);
    }
}

// Without /proc (a chroot or container that mounts none), the child is
// started by the path this program was started by, made absolute: the
// same executable. In a fresh process, so that nothing is remembered from
// /proc, and in a mount namespace of its own with an empty /proc (as root
// only).
TEST(OwnChildTest, WithoutProcTheChildIsStartedByThePathThisProgramWasStartedBy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting an empty /proc needs root";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const QString expected = QFileInfo(QFile::decodeName(ownExecutable())).canonicalFilePath();
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0 || QFileInfo::exists(QStringLiteral("/proc/self")))
                std::_Exit(3);
            const ProbeRun run = runProbe(quietAndClosed);
            const bool started = run.child.error == 0 && run.status == 0 && run.report.arguments.size() == 2 &&
                                 QFileInfo(QFile::decodeName(run.report.arguments[0])).canonicalFilePath() == expected &&
                                 run.report.arguments[1] == OwnChildProbeOption;
            std::_Exit(started ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
