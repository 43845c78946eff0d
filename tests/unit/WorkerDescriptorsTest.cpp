// The descriptor budget of a batch render (batch/DescriptorBudget.h)
// against what a worker thread really holds at its peak, measured here: a
// thread's event dispatcher, and what starting a decoder takes (the
// picture, the pipe, the shared memory for the pixels), the least room
// under which the decoder is still handed its shared memory.
#include "DecoderProbe.h"

#include "batch/DescriptorBudget.h"
#include "decoder/DecoderProcess.h"
#include "messages/FailureReason.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

const QByteArray OnePixelPicture("P6\n1 1\n255\n\x10\x20\x30", 14);

// The descriptors this process has open.
int openDescriptors()
{
    DIR *folder = ::opendir("/proc/self/fd");
    int open = 0;
    while (const dirent *entry = folder ? ::readdir(folder) : nullptr)
        open += entry->d_name[0] != '.';
    if (folder)
        ::closedir(folder);
    // The folder's own.
    return open - 1;
}

// The descriptors a thread with an event loop holds of its own.
int eventDispatcherDescriptors()
{
    int argc = 1;
    char name[] = "decoder_tests";
    char *argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    const int before = openDescriptors();
    QThread thread;
    thread.start();
    while (!thread.eventDispatcher())
        QThread::msleep(1);
    // Its loop is running once it answers a queued call.
    QMetaObject::invokeMethod(static_cast<QObject *>(thread.eventDispatcher()), [] {}, Qt::BlockingQueuedConnection);
    const int during = openDescriptors();
    thread.quit();
    thread.wait();
    return during - before;
}

// Whether a decoder started with only `room` descriptors free below this
// process's limit is handed its shared memory; in a process of its own,
// whose other descriptors fill the rest.
bool sharedMemoryHandedWithin(int room)
{
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr int Limit = 64;
        const rlimit limit{Limit, Limit};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            std::_Exit(3);
        ::close_range(3, ~0u, 0);
        for (int filled = 3; filled < Limit - room; ++filled)
            if (::open("/dev/null", O_RDONLY | O_CLOEXEC) < 0)
                std::_Exit(3);
        ::setenv(testsupport::SandboxProbeVariable, "1", 1);
        const formats::DecodedPicture answer = decoder::decodeInChild(OnePixelPicture);
        std::_Exit(answer.failure.detail.contains(QStringLiteral("SharedPixels=handed")) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 3) << "room " << room << ": status " << status;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What the main thread may open on top while it builds a window: a font
// configuration folder and file, a plugin.
constexpr int MainThreadRoom = 2;

TEST(WorkerDescriptorsTest, EachWorkerThreadHasRoomForItsPeakAndNoMore)
{
    int decoderStart = 1;
    while (decoderStart < 16 && !sharedMemoryHandedWithin(decoderStart))
        ++decoderStart;
    ASSERT_LT(decoderStart, 16) << "the decoder never got its shared memory";
    const int perThread = eventDispatcherDescriptors() + decoderStart;
    RecordProperty("decoder_start", decoderStart);
    RecordProperty("per_thread", perThread);
    EXPECT_GE(perThread, 2);
    constexpr int Wanted = 1000;
    for (int free = 0; free <= 64; ++free) {
        SCOPED_TRACE(::testing::Message() << free << " descriptors free, " << perThread << " a thread");
        const int threads = batch::threadsWithin(free, Wanted);
        // Every thread at its peak at once still fits...
        if (threads > 0) {
            EXPECT_LE(threads * perThread + MainThreadRoom, free);
        }
        // ...and one more would not.
        EXPECT_GT((threads + 1) * perThread + MainThreadRoom, free);
    }
}

} // namespace
