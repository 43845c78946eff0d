/*
 * Starts a program as a child process behind a chain of wrapper commands, waits for it under a
 * time limit and gathers its status, output and resource use. The command line is built from the
 * outside in: the measuring program, then setpriv and unshare if asked for, then the program
 * itself with its arguments. Output goes to temporary files rather than pipes, so a child that
 * writes a lot cannot block on a parent that only polls.
 */
#include "ProgramRun.h"

#include <QFile>
#include <QTemporaryFile>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace hostile {

namespace {

// The names include the equals sign, so DISPLAY=:0 matches but a longer name such as
// DISPLAY_SIZE=1 does not.
bool removed(const char *entry)
{
    for (const char *name : {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "XDG_RUNTIME_DIR="})
        if (std::strncmp(entry, name, std::strlen(name)) == 0)
            return true;
    return false;
}

std::chrono::milliseconds processorTime(const rusage &usage)
{
    const auto of = [](const timeval &time) {
        return std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec);
    };
    return std::chrono::duration_cast<std::chrono::milliseconds>(of(usage.ru_utime) + of(usage.ru_stime));
}

// A child given a duplicate of the file's descriptor moves the shared offset to the end of what it
// wrote, so reading has to go back to 0 first.
QByteArray readBack(QTemporaryFile &file)
{
    file.seek(0);
    return file.readAll();
}

} // namespace

ProgramRun runProgram(const QStringList &arguments, const ProgramOptions &options)
{
    QTemporaryFile peak;
    peak.open();
    std::vector<std::string> words = {MEASURED_RUN_EXECUTABLE, peak.fileName().toStdString()};
    if (options.userId >= 0) {
        for (const char *word : {"/usr/bin/setpriv", "--clear-groups"})
            words.emplace_back(word);
        words.push_back("--reuid=" + std::to_string(options.userId));
        words.push_back("--regid=" + std::to_string(options.userId));
        words.emplace_back("--");
    }
    if (options.withoutProc) {
        // After -c and its script, sh takes the next word as $0 and the rest as $@, so the exec
        // runs the program with its arguments unchanged. Private propagation keeps the new mount
        // out of the parent namespace.
        for (const char *word : {"/usr/bin/unshare", "--mount", "--propagation", "private", "--", "/bin/sh", "-c",
                                 "mount -t tmpfs none /proc && exec \"$0\" \"$@\""})
            words.emplace_back(word);
    }
    words.emplace_back(KELVANE_BITMAP_EXECUTABLE);
    for (const QString &argument : arguments)
        words.push_back(QFile::encodeName(argument).toStdString());
    // These pointers lead into the strings of words, which must not change or grow before the
    // spawn.
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (char **entry = environ; *entry; ++entry)
        if (!removed(*entry))
            variables.emplace_back(*entry);
    // Added after the filter, so a test can still set one of the removed names itself.
    for (const QString &variable : options.environment)
        variables.push_back(variable.toStdString());
    std::vector<char *> envp;
    for (std::string &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    QTemporaryFile out;
    QTemporaryFile err;
    out.open();
    err.open();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.handle(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.handle(), STDERR_FILENO);

    ProgramRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    // posix_spawn returns the error number instead of setting errno, and takes argv[0] as a path
    // without searching PATH.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.standardError = QByteArray("posix_spawn: ") + std::strerror(spawned);
        return run;
    }
    int status = 0;
    rusage usage = {};
    const auto giveUp = start + options.limit;
    pid_t ended = 0;
    // With WNOHANG, wait4 gives 0 while the child still runs.
    while ((ended = wait4(pid, &status, WNOHANG, &usage)) == 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            kill(pid, SIGKILL);
            // Reaps the killed child. The status stays at its default of -1.
            wait4(pid, &status, 0, &usage);
            run.wallTime = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            run.standardError = readBack(err) + "(did not end)";
            return run;
        }
        usleep(2000);
    }
    run.wallTime = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    run.processorTime = processorTime(usage);
    run.peakKilobytes = readBack(peak).trimmed().toLongLong();
    // Exit codes from 125 up count as -1 like a signal, for instance the 127 a shell gives when it
    // finds no command.
    run.status = WIFEXITED(status) && WEXITSTATUS(status) < 125 ? WEXITSTATUS(status) : -1;
    run.standardOutput = readBack(out);
    run.standardError = readBack(err);
    return run;
}

} // namespace hostile
