#include "Sandbox.h"

#include "messages/SystemReason.h"

#include <grp.h>
#include <linux/capability.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

// The sanitized builds (AddressSanitizer always with
// UndefinedBehaviorSanitizer here) need more: see below.
#if defined(__SANITIZE_ADDRESS__)
#define KELVANE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVANE_SANITIZED 1
#endif
#endif

namespace decoder {

namespace {

QString failed(const char *what, int error = errno)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), messages::systemReason(error));
}

#ifndef KELVANE_SANITIZED
// The address space mapped now, in bytes, found without /proc: the least
// soft limit under which one page more can still be mapped, less that page.
// The soft limit is put back; the caller sets both limits afterwards.
long long mappedBytesByTrial()
{
    rlimit original{};
    if (getrlimit(RLIMIT_AS, &original) != 0)
        return -1;
    const long long page = sysconf(_SC_PAGESIZE);
    // In pages: one page more fits under `high` and not under `low`.
    long long low = 0;
    long long high = 1LL << 40;
    // Whether one page more can be mapped under a soft limit of `pages`;
    // a limit above the hard one cannot be tried, and counts as room.
    const auto fitsUnder = [&original, page](long long pages) {
        const rlimit soft{rlim_t(pages * page), original.rlim_max};
        if (soft.rlim_cur > soft.rlim_max || setrlimit(RLIMIT_AS, &soft) != 0)
            return true;
        void *probe = mmap(nullptr, std::size_t(page), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (probe == MAP_FAILED)
            return false;
        munmap(probe, std::size_t(page));
        return true;
    };
    if (!fitsUnder(high)) {
        setrlimit(RLIMIT_AS, &original);
        return -1;
    }
    while (high - low > 1) {
        const long long middle = low + (high - low) / 2;
        (fitsUnder(middle) ? high : low) = middle;
    }
    setrlimit(RLIMIT_AS, &original);
    return (high - 1) * page;
}

// The address space mapped now, in bytes; -1 when it cannot be found.
long long mappedBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    if (statm >> pages)
        return pages * sysconf(_SC_PAGESIZE);
    return mappedBytesByTrial();
}
#endif

bool setLimit(int resource, rlim_t value)
{
    const rlimit limit{value, value};
    return setrlimit(resource, &limit) == 0;
}

// The capability sets of this thread, as the kernel's two 32-bit words.
struct Capabilities
{
    __user_cap_data_struct words[_LINUX_CAPABILITY_U32S_3] = {};

    bool permits(int capability) const { return words[capability / 32].permitted & (1u << (capability % 32)); }
    bool none() const
    {
        for (const __user_cap_data_struct &word : words)
            if (word.effective || word.permitted || word.inheritable)
                return false;
        return true;
    }
};

bool readCapabilities(Capabilities &capabilities)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, capabilities.words) == 0;
}

bool clearCapabilities()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    const Capabilities none;
    return syscall(SYS_capset, &header, none.words) == 0;
}

// Gives up every privilege the process holds: the bounding set (so that
// nothing can be gained again), the supplementary groups, root's identity
// where another one is mapped, and the capabilities themselves.
QString dropPrivileges()
{
    Capabilities held;
    if (!readCapabilities(held))
        return failed("the capabilities");
    // Changing the user clears the parent-death signal; it is set again.
    int parentDeathSignal = 0;
    prctl(PR_GET_PDEATHSIG, &parentDeathSignal);
    const pid_t parent = getppid();

    if (held.permits(CAP_SETPCAP)) {
        for (int capability = 0; prctl(PR_CAPBSET_READ, capability) >= 0; ++capability) {
            if (prctl(PR_CAPBSET_DROP, capability) != 0)
                return failed("the capability bounding set");
        }
    }
    if (held.permits(CAP_SETGID)) {
        // EPERM: a user namespace whose setgroups file says "deny" (as
        // unshare --map-root-user makes); the groups stay as they are, and
        // the filter lets no file be opened that they would give.
        if (setgroups(0, nullptr) != 0 && errno != EPERM)
            return failed("the supplementary groups");
        // EINVAL: a user namespace without the id; the process stays in its
        // group, without capabilities.
        if (setresgid(UnprivilegedId, UnprivilegedId, UnprivilegedId) != 0 && errno != EINVAL)
            return failed("the group");
    }
    if (held.permits(CAP_SETUID) && setresuid(UnprivilegedId, UnprivilegedId, UnprivilegedId) != 0 && errno != EINVAL)
        return failed("the user");
    // Not known to kernels before 4.3, which have no ambient set either.
    if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL)
        return failed("the ambient capabilities");
    Capabilities left;
    if (!clearCapabilities() || !readCapabilities(left) || !left.none())
        return failed("the capabilities");

    if (parentDeathSignal != 0 && prctl(PR_SET_PDEATHSIG, parentDeathSignal) != 0)
        return failed("the parent-death signal");
    // The parent ended while the signal was unset: nobody waits for us.
    if (getppid() != parent)
        return QStringLiteral("the program that started it has ended");
    return {};
}

// The system calls a decoder needs once its plugins are loaded, by the
// names the C library uses for them on every architecture. A name the
// architecture has no call for adds nothing.
constexpr const char *Allowed[] = {
    "read", "readv", "pread64", "write", "writev", "lseek", "_llseek", "fstat", "fstat64", "newfstatat",
    "fstatat64", "close", "dup",
    "mmap", "mmap2", "munmap", "mremap", "mprotect", "brk", "madvise",
    "futex", "futex_time64", "set_robust_list", "rseq", "sched_yield", "sched_getaffinity", "gettid", "getpid",
    "rt_sigaction", "rt_sigprocmask", "rt_sigreturn", "sigreturn", "sigaltstack",
    "clock_gettime", "clock_gettime64", "clock_getres", "clock_getres_time64", "gettimeofday", "clock_nanosleep",
    "clock_nanosleep_time64", "nanosleep",
    "getrandom", "getrusage", "restart_syscall",
    "exit", "exit_group",
#ifdef KELVANE_SANITIZED
    // The sanitizers test whether memory may be read by writing it into a
    // pipe of their own, and read their executable's name to report.
    "pipe", "pipe2", "readlink", "readlinkat",
#endif
};

using Filter = std::unique_ptr<void, decltype(&seccomp_release)>;

// A condition on the call's argument number `argument` (from 0).
scmp_arg_cmp argumentIs(unsigned argument, scmp_datum_t value)
{
    return {argument, SCMP_CMP_EQ, value, 0};
}
scmp_arg_cmp argumentHas(unsigned argument, scmp_datum_t bits)
{
    return {argument, SCMP_CMP_MASKED_EQ, bits, bits};
}

// Adds a rule for the call `name`; false, with errno set, if it cannot be
// added.
template<typename... Conditions>
bool addRule(const Filter &filter, std::uint32_t action, const char *name, Conditions... conditions)
{
    const int call = seccomp_syscall_resolve_name(name);
    if (call == __NR_SCMP_ERROR) {
        errno = ENOSYS;
        return false;
    }
    const int added = seccomp_rule_add(filter.get(), action, call, sizeof...(conditions), conditions...);
    errno = -added;
    return added == 0;
}

// `self` is this process's id: the calls that name a process may name only
// it.
QString installFilter(pid_t self)
{
    const Filter filter(seccomp_init(SCMP_ACT_ERRNO(EPERM)), seccomp_release);
    if (!filter)
        return QStringLiteral("the system call filter could not be built");
    const auto cannot = [](const char *what) {
        return QStringLiteral("the system call filter could not be built (%1: %2)")
            .arg(QLatin1String(what), messages::systemReason(errno));
    };
    // Another architecture's numbers mean other calls (x86's 32-bit table
    // on x86-64, for one): end the process, or the thread where the kernel
    // knows no other way (before 4.14; libseccomp asks it). The kernel's own
    // error codes, not libseccomp's, on failure.
    int set = seccomp_attr_set(filter.get(), SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS);
    if (set != 0)
        set = seccomp_attr_set(filter.get(), SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_THREAD);
    if (set == 0)
        set = seccomp_attr_set(filter.get(), SCMP_FLTATR_API_SYSRAWRC, 1);
    if (set != 0) {
        errno = -set;
        return cannot("its attributes");
    }
    for (const char *call : Allowed) {
        if (!addRule(filter, SCMP_ACT_ALLOW, call))
            return cannot(call);
    }
    const auto self64 = scmp_datum_t(self);
    // tgkill on this process only: abort and raise signal the calling
    // thread. prlimit64 on this process (getrlimit passes 0), and to read a
    // limit only: no new limit. Another process of the same user is out of
    // reach, and the limits stay as set here.
    if (!addRule(filter, SCMP_ACT_ALLOW, "tgkill", argumentIs(0, self64)))
        return cannot("tgkill");
    // The address space limit may be set too: without CAP_SYS_RESOURCE a
    // hard limit only comes down.
    for (const scmp_datum_t process : {scmp_datum_t(0), self64}) {
        if (!addRule(filter, SCMP_ACT_ALLOW, "prlimit64", argumentIs(0, process), argumentIs(2, 0)) ||
            !addRule(filter, SCMP_ACT_ALLOW, "prlimit64", argumentIs(0, process), argumentIs(1, RLIMIT_AS)))
            return cannot("prlimit64");
    }
    // Threads, as Qt's image conversion may start, but no new process: clone
    // only with CLONE_THREAD (its flags come second on s390). clone3 passes
    // its flags in memory the filter cannot read, so it says ENOSYS and the
    // C library falls back to clone.
    const uint32_t architecture = seccomp_arch_native();
    const unsigned flags = architecture == SCMP_ARCH_S390X || architecture == SCMP_ARCH_S390 ? 1 : 0;
    if (!addRule(filter, SCMP_ACT_ALLOW, "clone", argumentHas(flags, CLONE_THREAD)))
        return cannot("clone");
    if (!addRule(filter, SCMP_ACT_ERRNO(ENOSYS), "clone3"))
        return cannot("clone3");
    if (const int loaded = seccomp_load(filter.get()); loaded != 0)
        return failed("the system call filter could not be installed", -loaded);
    return {};
}

} // namespace

QString lowerAddressSpace([[maybe_unused]] long long bytes)
{
#ifndef KELVANE_SANITIZED
    rlimit current{};
    if (getrlimit(RLIMIT_AS, &current) != 0)
        return failed("the address space limit");
    if (bytes <= 0)
        return {};
    const rlim_t lowered = current.rlim_max > rlim_t(bytes) ? current.rlim_max - rlim_t(bytes) : 0;
    if (!setLimit(RLIMIT_AS, lowered))
        return failed("the address space limit");
#endif
    return {};
}

QString enterSandbox(const SandboxLimits &limits)
{
    if (close_range(3, ~0u, 0) != 0) {
        for (int descriptor = 3, last = int(sysconf(_SC_OPEN_MAX)); descriptor < last; ++descriptor)
            close(descriptor);
    }
    if (const QString dropped = dropPrivileges(); !dropped.isEmpty())
        return dropped;
    if (!setLimit(RLIMIT_CORE, 0))
        return failed("the core size limit");
    if (!setLimit(RLIMIT_FSIZE, 0))
        return failed("the file size limit");
    // The soft limit sends SIGXCPU, the hard one a second later SIGKILL.
    const rlimit cpu{rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds + 1)};
    if (setrlimit(RLIMIT_CPU, &cpu) != 0)
        return failed("the processor time limit");
#ifndef KELVANE_SANITIZED
    const long long mapped = mappedBytes();
    if (mapped < 0)
        return QStringLiteral("the address space mapped could not be found");
    if (!setLimit(RLIMIT_AS, rlim_t(mapped + limits.addressSpaceBudget)))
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
    return installFilter(getpid());
}

} // namespace decoder
