#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

namespace hostile {

// One run of the built program, measured.
struct ProgramRun
{
    // The exit status, or -1 if it was ended by a signal or did not end.
    int status = -1;
    QByteArray standardOutput;
    QByteArray standardError;
    // From start to end; the processor time (user and system) and the
    // largest resident size of the program and every process it waited for
    // (its decoder among them), from wait4() of a small process between the
    // test and the program. Unlike the time from start to end, the
    // processor time does not grow when other programs share the machine.
    std::chrono::milliseconds wallTime{};
    std::chrono::milliseconds processorTime{};
    long long peakKilobytes = 0;
};

struct ProgramOptions
{
    // Run as this user and group instead (as root: for permission checks).
    int userId = -1;
    // Extra environment variables, NAME=VALUE; DISPLAY, WAYLAND_DISPLAY,
    // QT_QPA_PLATFORM and XDG_RUNTIME_DIR are always removed.
    QStringList environment;
    // Ends it with SIGKILL after this long.
    std::chrono::seconds limit{60};
    // Runs it in a mount namespace of its own whose /proc is an empty
    // folder, as in a chroot or container without /proc (as root only).
    bool withoutProc = false;
};

// Runs kelvane-bitmap with `arguments` and no standard input.
ProgramRun runProgram(const QStringList &arguments, const ProgramOptions &options = {});

} // namespace hostile
