#pragma once

#include <QString>

namespace decoder {

// The limits the decoder process runs under.
struct SandboxLimits
{
    // Processor time, in seconds: past it the kernel ends the process.
    int cpuSeconds = 0;
    // Address space the process may add to what it has mapped when it
    // enters the sandbox, in bytes.
    long long addressSpaceBudget = 0;
};

// The user and group the sandbox switches to when it is entered as root
// (Debian's nobody and nogroup).
inline constexpr unsigned UnprivilegedId = 65534;

// Shuts the calling process in, for good, before it touches untrusted
// bytes:
// - every file descriptor above standard error is closed;
// - privileges: every capability is dropped, the bounding set's too, and as
//   root the supplementary groups (where the user namespace allows it),
//   and the user and group become UnprivilegedId where the user namespace
//   has it (root without capabilities otherwise);
// - resource limits: processor time, address space, no core dumps, no
//   file may be written or grown, no new descriptor opened; hard limits
//   all, so that none can be raised again;
// - no_new_privs, and a seccomp filter, built with libseccomp for the
//   architecture the program runs on, that allows reading, writing and
//   closing the descriptors it has, managing memory, threads (but no other
//   processes), signals, clocks, reading its own limits, setting its own
//   address space limit (which can only lower it) and exiting. Any
//   other system call fails with EPERM (execve, open, socket, setting a
//   limit and the rest), and one made through another architecture's
//   table ends the process.
// The sanitized builds leave out the address space limit (the sanitizers'
// shadow memory is reserved address space) and allow a few descriptors and
// pipes more, which the sanitizers use to check and report.
// Returns an empty string, or what could not be set up, a kernel that
// refuses the filter among them; the caller decodes nothing then.
QString enterSandbox(const SandboxLimits &limits);

// Inside the sandbox: lowers the address space limit by `bytes` (none when
// not above 0; it is never raised). Returns an empty string, or what
// failed. The sanitized builds have no address space limit, and this does
// nothing there.
QString lowerAddressSpace(long long bytes);

} // namespace decoder
