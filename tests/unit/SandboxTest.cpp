/*
 * Checks what a process can and cannot do once decoder::enterSandbox has run. Each attempt is made
 * in a forked child, because the sandbox is meant to last for the rest of a process and would
 * otherwise shut in the test program too. The child reports through its exit status or the signal
 * that ended it, and the parent judges that wait status. The tests cover refused calls, calls that
 * must go on working, and the limits on memory and processor time.
 */
#include "decoder/Sandbox.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>

namespace {

// Runs `body` in a child process shut in the sandbox, after `prepare`;
// returns how the child ended (a wait status). The body's return value is
// the exit status.
int inSandbox(const decoder::SandboxLimits &limits, const std::function<int()> &body,
              const std::function<void()> &prepare = {})
{
    // The child leaves by _exit on every path, so it neither runs the test program's exit handlers
    // nor flushes output buffers it inherited, which would print their text twice.
    const pid_t child = fork();
    if (child == 0) {
        if (prepare)
            prepare();
        // An empty result means the sandbox is in place. The status 100 tells a failure to enter
        // it from the 0 and 1 that the bodies return.
        if (!decoder::enterSandbox(limits).isEmpty())
            _exit(100);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// Two seconds of processor time and 64 MiB of memory; the memory tests below take 32 MiB and 256
// MiB to fall on either side.
constexpr decoder::SandboxLimits Limits{2, 64 << 20};

TEST(SandboxTest, NothingNewCanBeOpenedStartedOrReached)
{
    const int inherited = open("/dev/null", O_RDONLY);
    // It must lie above standard error: descriptors 0 to 2 stay open in the sandbox, so a lower
    // one would not show whether inherited ones are closed.
    ASSERT_GT(inherited, 2);
    // Another process of the same user, taken before the sandbox, where
    // getppid itself is refused.
    const pid_t other = getpid();
    const struct
    {
        const char *name;
        std::function<bool()> refused;
    } table[] = {
        {"open", [] { return open("/etc/passwd", O_RDONLY) < 0; }},
        {"socket", [] { return socket(AF_UNIX, SOCK_STREAM, 0) < 0; }},
        {"fork", [] { return fork() < 0; }},
        {"execve",
         [] {
             char *arguments[] = {const_cast<char *>("/bin/true"), nullptr};
             return execve("/bin/true", arguments, nullptr) < 0;
         }},
        {"kill", [other] { return kill(other, 0) < 0; }},
        // Signal 0 asks only whether the signal could be sent.
        {"tgkill on another process", [other] { return syscall(SYS_tgkill, other, other, 0) < 0; }},
        {"prlimit64 on another process",
         [other] {
             rlimit limit{};
             return syscall(SYS_prlimit64, other, RLIMIT_NOFILE, nullptr, &limit) < 0;
         }},
        {"setpriority on another process", [other] { return setpriority(PRIO_PROCESS, id_t(other), 19) < 0; }},
        // Its own limits may be read, never set: lowering is refused too.
        {"setrlimit",
         [] {
             // Any process may ordinarily lower its own limits, so a refusal here comes from the
             // sandbox and not from a lack of privilege.
             const rlimit lower{1, 1};
             return setrlimit(RLIMIT_NOFILE, &lower) < 0;
         }},
        {"prlimit64 setting its own limit",
         [] {
             const rlimit lower{1, 1};
             return syscall(SYS_prlimit64, getpid(), RLIMIT_CPU, &lower, nullptr) < 0;
         }},
        // Inherited descriptors above standard error are closed.
        {"an inherited descriptor", [inherited] { return fcntl(inherited, F_GETFD) < 0; }},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        const int status = inSandbox(Limits, [&] { return row.refused() ? 0 : 1; });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    close(inherited);
}

TEST(SandboxTest, ItsOwnLimitsAndSignalsStillWork)
{
    const int status = inSandbox(Limits, [] {
        rlimit limit{};
        // The limits are read both through the C library and by the bare system call, with no new
        // limit given, so a rule that refuses setting must look at the arguments and not only at
        // the call's number.
        const bool ownLimits = getrlimit(RLIMIT_NOFILE, &limit) == 0 &&
                               syscall(SYS_prlimit64, getpid(), RLIMIT_NOFILE, nullptr, &limit) == 0;
        const bool ownThread = syscall(SYS_tgkill, getpid(), gettid(), 0) == 0;
        return ownLimits && ownThread ? 0 : 1;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

#if defined(__x86_64__)
TEST(SandboxTest, ACallThroughAnotherArchitecturesTableEndsTheProcess)
{
    const struct
    {
        const char *table;
        std::function<void()> call;
    } table[] = {
        {"x32", [] { syscall(0x40000000 | SYS_getpid); }},
        // getpid is 20 in the 32-bit x86 table.
        {"i386", [] { asm volatile("int $0x80" : : "a"(20) : "memory"); }},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.table);
        const int status = inSandbox(Limits, [&] {
            row.call();
            // Reached only if the call came back; the child then exits normally and the check for
            // a signal fails.
            return 0;
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGSYS);
    }
}
#endif

TEST(SandboxTest, ReadingWritingAndMemoryWithinTheBudgetStillWork)
{
    // One pipe serves both ways: the byte written beforehand is read by the child on standard
    // input, sent back on standard output into the same pipe, and read here. The ends are moved to
    // descriptors 0 and 1 before the sandbox closes those above 2.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const int status = inSandbox(
        Limits,
        [] {
            void *memory = std::malloc(32 << 20);
            char byte = 0;
            return memory && read(STDIN_FILENO, &byte, 1) == 1 && write(STDOUT_FILENO, &byte, 1) == 1 ? 0 : 1;
        },
        [&] {
            // A byte waits on standard input; standard output is the pipe.
            write(ends[1], "k", 1);
            dup2(ends[0], STDIN_FILENO);
            dup2(ends[1], STDOUT_FILENO);
        });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    char byte = 0;
    EXPECT_EQ(read(ends[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'k');
    close(ends[0]);
    close(ends[1]);
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(SandboxTest, MoreMemoryThanTheBudgetIsRefused)
{
    // Four times the budget. The allocation must fail with a null pointer and leave the process
    // running, so that it can still exit with 0.
    const int status = inSandbox(Limits, [] { return std::malloc(256 << 20) == nullptr ? 0 : 1; });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
#endif

TEST(SandboxTest, ASpinningProcessIsEndedByItsProcessorLimit)
{
    const int status = inSandbox({1, 64 << 20}, [] {
        // Being volatile, the counter makes each turn of the loop a real access, so the compiler
        // may not drop the endless loop.
        volatile unsigned long spin = 0;
        for (;;)
            spin = spin + 1;
        return 1;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    // The kernel sends SIGXCPU at the soft limit and SIGKILL at the hard one, so either shows that
    // the processor limit ended the child.
    EXPECT_TRUE(WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL);
}

} // namespace
