#include "DecoderProcess.h"

#include "DecoderChild.h"
#include "processes/OwnChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace decoder {

namespace {

using messages::Failure;
using messages::FailureKind;
using Clock = std::chrono::steady_clock;

// The pipe's size asked for, and the most read from it at once.
constexpr std::size_t PipeBytes = std::size_t(1) << 20;

Failure systemFailure(const char *what, int error)
{
    Failure failure = Failure::withError(FailureKind::DecoderNotStarted, error);
    failure.call = QLatin1String(what);
    return failure;
}

Failure signalFailure(int signal)
{
    if (signal == SIGXCPU || signal == SIGKILL)
        return outOfTime();
    Failure failure = Failure::of(FailureKind::DecoderCrashed);
    failure.status = signal;
    return failure;
}

Failure exitFailure(int status)
{
    Failure failure = Failure::of(FailureKind::DecoderFailed);
    failure.status = status;
    return failure;
}

} // namespace

Failure outOfTime()
{
    Failure failure = Failure::of(FailureKind::OutOfTime);
    failure.limit = DecoderCpuSeconds;
    return failure;
}

DecoderProcess::DecoderProcess(const std::filesystem::path &path)
{
    start(pictures::openPictureInput(path));
}

DecoderProcess::DecoderProcess(const QByteArray &bytes)
{
    start(pictures::pictureInputOf(bytes));
}

void DecoderProcess::start(pictures::PictureInput input)
{
    if (input.descriptor < 0) {
        m_failure = input.failure;
        return;
    }
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        m_failure = systemFailure("pipe", errno);
        return;
    }
    // After the pipe, which the decoder cannot do without: with no
    // descriptor to spare for it, the pixels come through the pipe.
    m_shared.emplace();
    // The file was opened without blocking; the decoder reads it normally.
    fcntl(input.descriptor, F_SETFL, fcntl(input.descriptor, F_GETFL) & ~O_NONBLOCK);

    processes::FileActions descriptors;
    descriptors.duplicate(input.descriptor, STDIN_FILENO);
    descriptors.duplicate(pipeEnds[1], STDOUT_FILENO);
    descriptors.open(STDERR_FILENO, "/dev/null", O_WRONLY);
    int lastKept = STDERR_FILENO;
    if (m_shared->descriptor() >= 0) {
        descriptors.duplicate(m_shared->descriptor(), SharedPixelsDescriptor);
        lastKept = SharedPixelsDescriptor;
    }
    descriptors.closeFrom(lastKept + 1);
    // Its parent's id, so that it can tell whether it outlived us already.
    const QByteArray parent = QByteArray::number(qint64(getpid()));
    const auto [pid, spawned] = processes::startOwnChild(DecoderOption, {parent}, descriptors);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        m_failure = systemFailure("posix_spawn", spawned);
        return;
    }
    m_pid = pid;
    m_answer = pipeEnds[0];
    // Fewer, larger reads for a large picture; the default size serves too.
    fcntl(m_answer, F_SETPIPE_SZ, int(PipeBytes));
    fcntl(m_answer, F_SETFL, fcntl(m_answer, F_GETFL) | O_NONBLOCK);
}

DecoderProcess::~DecoderProcess()
{
    endProcess();
}

bool DecoderProcess::readAvailable()
{
    if (m_answer < 0)
        return true;
    std::array<char, 65536> buffer;
    for (;;) {
        // Pixels go straight into the picture; the rest through the buffer.
        std::size_t awaited = 0;
        char *target = m_reader.directTarget(awaited);
        // No more at once than the pipe holds.
        const ssize_t count = target ? read(m_answer, target, std::min(awaited, PipeBytes))
                                     : read(m_answer, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno != EAGAIN;
        if (count == 0)
            return true;
        const bool wellFormed = target ? m_reader.consumedDirectly(std::size_t(count))
                                       : m_reader.consume(buffer.data(), std::size_t(count));
        if (!wellFormed) {
            m_malformed = true;
            return true;
        }
    }
}

void DecoderProcess::endProcess()
{
    if (m_answer >= 0) {
        close(m_answer);
        m_answer = -1;
    }
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
    }
}

formats::DecodedPicture DecoderProcess::finish(bool timedOut, threads::WorkerPool *checkers)
{
    if (m_pid <= 0)
        return formats::refusedPicture(m_failure);
    if (m_answer >= 0) {
        close(m_answer);
        m_answer = -1;
    }
    if (timedOut || m_malformed)
        kill(m_pid, SIGKILL);
    // The answer has ended: the process is leaving. Give it a moment, then
    // end it.
    int status = 0;
    const auto giveUp = Clock::now() + std::chrono::seconds(1);
    pid_t collected = 0;
    while ((collected = waitpid(m_pid, &status, WNOHANG)) == 0 && Clock::now() < giveUp)
        usleep(1000);
    if (collected == 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
    }
    m_pid = -1;
    if (timedOut)
        return formats::refusedPicture(outOfTime());
    if (WIFSIGNALED(status) && !m_malformed)
        return formats::refusedPicture(signalFailure(WTERMSIG(status)));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && !m_malformed)
        return formats::refusedPicture(exitFailure(WEXITSTATUS(status)));
    // The process has gone: nothing else can write the shared memory now.
    return m_reader.finish(
        [this](int width, int height) { return m_shared ? m_shared->take(width, height) : std::nullopt; }, checkers);
}

namespace {

formats::DecodedPicture waitFor(DecoderProcess &process)
{
    if (!process.running())
        return process.finish();
    const auto deadline = Clock::now() + DecoderProcess::Deadline;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return process.finish(true);
        pollfd readable{process.answerDescriptor(), POLLIN, 0};
        const int ready = poll(&readable, 1, int(left.count()));
        if (ready < 0 && errno != EINTR)
            return process.finish(true);
        if (ready > 0 && process.readAvailable())
            return process.finish();
    }
}

} // namespace

formats::DecodedPicture decodeInChild(const std::filesystem::path &path)
{
    DecoderProcess process(path);
    return waitFor(process);
}

formats::DecodedPicture decodeInChild(const QByteArray &bytes)
{
    DecoderProcess process(bytes);
    return waitFor(process);
}

} // namespace decoder
