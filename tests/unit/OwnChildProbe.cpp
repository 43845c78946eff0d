/*
 * Lets the tests' executable, started again with a probe option, report on standard output how it
 * was started, and turns that text back into an OwnChildReport. The writer and the reader share
 * one line format, so a new kind of line must be added to both. Arguments, environment and link
 * targets travel in hexadecimal, because a line break in them would split a line.
 */
#include "OwnChildProbe.h"

#include "processes/ChildHandshake.h"
#include "processes/OwnChild.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

// One line of the report: a kind, a space and a value; a value that may
// hold any byte is written in hexadecimal.
void writeLine(const char *kind, const QByteArray &value)
{
    std::printf("%s %s\n", kind, value.constData());
}

} // namespace

QByteArray linkTarget(const QByteArray &path)
{
    // readlink() adds no closing zero, so its count gives the length; a target over 4095 bytes is
    // cut there.
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlink(path.constData(), buffer.data(), buffer.size() - 1);
    return length > 0 ? QByteArray(buffer.data(), length) : QByteArray();
}

void runOwnChildProbeIfAsked(int argc, char **argv, const QByteArrayList &environment)
{
    if (argc < 2 || std::strcmp(argv[1], OwnChildProbeOption) != 0)
        return;
    // Never the tests themselves, in a process that is no probe.
    if (!processes::startedAsChild(argc, argv, OwnChildProbeOption)) {
        // OwnChildTest expects exactly this text and status 3.
        std::puts("unrecognised");
        std::exit(3);
    }
    for (int index = 0; index < argc; ++index)
        writeLine("argument", QByteArray(argv[index]).toHex());
    for (const QByteArray &variable : environment)
        writeLine("environment", variable.toHex());
    sigset_t blocked;
    // With no new set given, this only reads the mask.
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action = {};
        if (sigismember(&blocked, signal) == 1)
            writeLine("blocked", QByteArray::number(signal));
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
            writeLine("ignored", QByteArray::number(signal));
    }
    DIR *listing = ::opendir("/proc/self/fd");
    // Without /proc there is no listing, and the report simply has no descriptor lines.
    while (const dirent *entry = listing ? ::readdir(listing) : nullptr) {
        const int descriptor = std::atoi(entry->d_name);
        // The names "." and ".." would read as descriptor 0, and the listing's own descriptor was
        // not inherited.
        if (entry->d_name[0] == '.' || descriptor == ::dirfd(listing))
            continue;
        const QByteArray link = "/proc/self/fd/" + QByteArray(entry->d_name);
        writeLine("descriptor", QByteArray::number(descriptor) + ' ' + linkTarget(link).toHex());
    }
    if (listing)
        ::closedir(listing);
    // _Exit() does not flush stdio, so without this the report could be lost in a pipe.
    std::fflush(stdout);
    std::_Exit(0);
}

void runProbeWithoutFileIfAsked(int argc, char **argv)
{
    if (argc < 2 || std::strcmp(argv[1], ProbeWithoutFileOption) != 0)
        return;
    if (::unlink(linkTarget("/proc/self/exe").constData()) != 0) {
        std::puts("not removed");
        std::exit(3);
    }
    processes::FileActions descriptors;
    // Standard output stays open, so the probe's report reaches whoever reads this process's
    // output.
    descriptors.closeFrom(STDERR_FILENO + 1);
    const processes::StartedChild child = processes::startOwnChild(OwnChildProbeOption, {}, descriptors);
    if (child.error != 0) {
        std::printf("not started %d\n", child.error);
        std::exit(3);
    }
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    // 4 tells a child ended by a signal from the failures above, which give 3.
    std::exit(WIFEXITED(status) ? WEXITSTATUS(status) : 4);
}

OwnChildReport readOwnChildReport(const QByteArray &written)
{
    OwnChildReport report;
    for (const QByteArray &line : written.split('\n')) {
        const qsizetype space = line.indexOf(' ');
        // The empty piece after the last line break matches no kind. An empty argument, written as
        // "argument " alone, still keeps its place in the list.
        const QByteArray kind = line.left(space);
        const QByteArray value = line.mid(space + 1);
        if (kind == "argument")
            report.arguments << QByteArray::fromHex(value);
        else if (kind == "environment")
            report.environment << QByteArray::fromHex(value);
        else if (kind == "blocked")
            report.blockedSignals.insert(value.toInt());
        else if (kind == "ignored")
            report.ignoredSignals.insert(value.toInt());
        else if (kind == "descriptor")
            report.descriptors[value.left(value.indexOf(' ')).toInt()] =
                QByteArray::fromHex(value.mid(value.indexOf(' ') + 1));
    }
    return report;
}

} // namespace testsupport
