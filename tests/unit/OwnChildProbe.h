#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <map>
#include <set>

namespace testsupport {

// The option the child process tests start their own executable with
// (processes/OwnChild.h): the child runs the probe below and ends.
inline constexpr char OwnChildProbeOption[] = "--own-child-probe";

// Started with this option, the tests' executable removes its own file,
// then starts the probe as its own child, hands it its standard output and
// ends with its status: how a program whose file has gone starts a child.
inline constexpr char ProbeWithoutFileOption[] = "--probe-without-file";

// What the probe was started with, as it writes it on standard output.
struct OwnChildReport
{
    QByteArrayList arguments;
    // Its environment as it began, the handshake's variable still there.
    QByteArrayList environment;
    std::set<int> blockedSignals;
    std::set<int> ignoredSignals;
    // Each open descriptor, with what it is open on (its /proc/self/fd link).
    std::map<int, QByteArray> descriptors;
};

// If this process was started as the probe, writes what it was started
// with on standard output and ends; otherwise does nothing. `environment`
// is the environment as main() found it. Call first in main().
void runOwnChildProbeIfAsked(int argc, char **argv, const QByteArrayList &environment);

// The same for ProbeWithoutFileOption.
void runProbeWithoutFileIfAsked(int argc, char **argv);

// Reads what the probe wrote.
OwnChildReport readOwnChildReport(const QByteArray &written);

// What the symbolic link at `path` points to; empty when it is none.
QByteArray linkTarget(const QByteArray &path);

} // namespace testsupport
