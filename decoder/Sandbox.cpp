#include "Sandbox.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <sched.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <vector>

// The sanitized builds (AddressSanitizer always with
// UndefinedBehaviorSanitizer here) need more: see below.
#if defined(__SANITIZE_ADDRESS__)
#define KELVANE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVANE_SANITIZED 1
#endif
#endif

namespace app {

namespace {

QString failed(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

#ifndef KELVANE_SANITIZED
// The address space mapped now, in bytes.
long long mappedBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}
#endif

bool setLimit(int resource, rlim_t value)
{
    const rlimit limit{value, value};
    return setrlimit(resource, &limit) == 0;
}

// The system calls a decoder needs once its plugins are loaded.
constexpr int Allowed[] = {
    SYS_read, SYS_readv, SYS_pread64, SYS_write, SYS_writev, SYS_lseek, SYS_fstat, SYS_newfstatat,
    SYS_close, SYS_dup,
    SYS_mmap, SYS_munmap, SYS_mremap, SYS_mprotect, SYS_brk, SYS_madvise,
    SYS_futex, SYS_set_robust_list, SYS_rseq, SYS_sched_yield, SYS_sched_getaffinity, SYS_gettid, SYS_getpid,
    SYS_rt_sigaction, SYS_rt_sigprocmask, SYS_rt_sigreturn, SYS_sigaltstack,
    SYS_clock_gettime, SYS_clock_getres, SYS_gettimeofday, SYS_clock_nanosleep, SYS_nanosleep,
    SYS_getrandom, SYS_getrusage, SYS_restart_syscall,
    SYS_exit, SYS_exit_group,
#ifdef KELVANE_SANITIZED
    // The sanitizers test whether memory may be read by writing it into a
    // pipe of their own, and read their executable's name to report.
    SYS_pipe, SYS_pipe2, SYS_readlink, SYS_readlinkat,
#endif
};

// `self` is this process's id: the calls that name a process may name only it.
std::vector<sock_filter> seccompProgram(pid_t self)
{
    std::vector<sock_filter> program;
    const auto statement = [&](unsigned short code, unsigned int k) { program.push_back(BPF_STMT(code, k)); };
    const auto jump = [&](unsigned short code, unsigned int k, unsigned char yes, unsigned char no) {
        program.push_back(BPF_JUMP(code, k, yes, no));
    };
    // Another architecture's numbers mean other calls: end the process.
    statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch));
    jump(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0);
    statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS);
    statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    // The x32 table shares the architecture value.
    jump(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1);
    statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS);
    for (const int call : Allowed) {
        jump(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call), 0, 1);
        statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    }
    // Calls that name a process, allowed on this one only: tgkill (abort and
    // raise signal the calling thread) and prlimit64 (setrlimit and getrlimit
    // pass 0). Another process of the same user is out of reach.
    const auto onlyOnSelf = [&](int call, std::initializer_list<unsigned int> selves) {
        const auto count = static_cast<unsigned char>(selves.size());
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
        jump(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call), 0, static_cast<unsigned char>(count + 5));
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0]) + 4); // the high half
        jump(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, static_cast<unsigned char>(count + 1));
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0]));
        unsigned char left = count;
        for (const unsigned int pid : selves)
            jump(BPF_JMP | BPF_JEQ | BPF_K, pid, left--, 0);
        statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM);
        statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    };
    onlyOnSelf(SYS_tgkill, {unsigned(self)});
    onlyOnSelf(SYS_prlimit64, {0u, unsigned(self)});
    statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    // Threads, as Qt's image conversion may start, but no new process: clone
    // only with CLONE_THREAD. clone3 passes its flags in memory the filter
    // cannot read, so it says ENOSYS and the C library falls back to clone.
    jump(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone3, 0, 1);
    statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS);
    jump(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 0, 4);
    statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0]));
    jump(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1);
    statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM);
    statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM);
    return program;
}

} // namespace

QString enterSandbox(const SandboxLimits &limits)
{
    if (close_range(3, ~0u, 0) != 0) {
        for (int descriptor = 3, last = int(sysconf(_SC_OPEN_MAX)); descriptor < last; ++descriptor)
            close(descriptor);
    }
    if (!setLimit(RLIMIT_CORE, 0))
        return failed("the core size limit");
    if (!setLimit(RLIMIT_FSIZE, 0))
        return failed("the file size limit");
    // The soft limit sends SIGXCPU, the hard one a second later SIGKILL.
    const rlimit cpu{rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds + 1)};
    if (setrlimit(RLIMIT_CPU, &cpu) != 0)
        return failed("the processor time limit");
#ifndef KELVANE_SANITIZED
    if (!setLimit(RLIMIT_AS, rlim_t(mappedBytes() + limits.addressSpaceBudget)))
        return failed("the address space limit");
#endif
#ifdef KELVANE_SANITIZED
    constexpr rlim_t descriptors = 8;
#else
    constexpr rlim_t descriptors = 3;
#endif
    if (!setLimit(RLIMIT_NOFILE, descriptors))
        return failed("the descriptor limit");
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return failed("no_new_privs");
    std::vector<sock_filter> program = seccompProgram(getpid());
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter, 0, 0) != 0 && errno != EINVAL && errno != ENOSYS)
        return failed("the system call filter");
    return {};
}

} // namespace app
