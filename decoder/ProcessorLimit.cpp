#include "ProcessorLimit.h"

#include "DecoderAnswer.h"
#include "DecoderChild.h"
#include "formats/PictureDecoder.h"
#include "messages/SystemReason.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>

namespace decoder {

namespace {

// About three times the processor time Qt's TIFF reader takes per byte of
// the image it makes (a 100 million pixel picture of 32-bit floating-point
// channels, 1.6 GB, decodes and turns upright in about 5 s).
constexpr double SecondsPerDecodedByte = 3 * 5.0 / (16.0 * 100'000'000);

std::atomic<bool> answerClaimed{false};
// The out-of-time answer, made before the signal can arrive.
char outOfTimeAnswer[256];
std::atomic<std::size_t> outOfTimeLength{0};

void answerOutOfTime(int)
{
    const std::size_t length = outOfTimeLength.load();
    if (length == 0 || answerClaimed.exchange(true))
        return;
    std::size_t written = 0;
    while (written < length) {
        const ssize_t count = write(STDOUT_FILENO, outOfTimeAnswer + written, length - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        written += std::size_t(count);
    }
    _exit(0);
}

} // namespace

int processorSecondsFor(QSize declared, int bytesPerPixel)
{
    const double bytes = double(formats::budgetedArea(declared)) * std::max(bytesPerPixel, 1);
    const double seconds = std::ceil(bytes * SecondsPerDecodedByte);
    return int(std::clamp(seconds, double(DecoderLeastCpuSeconds), double(DecoderCpuSeconds)));
}

QString limitProcessorTime(int seconds)
{
    messages::Failure failure = messages::Failure::of(messages::FailureKind::OutOfTime);
    failure.limit = seconds;
    const QByteArray answer = encodeDecoderAnswer(formats::refusedPicture(failure));
    if (std::size_t(answer.size()) > sizeof outOfTimeAnswer)
        return QStringLiteral("the out-of-time answer is too long");
    // Never changed while a signal may read it: made once, before the
    // handler is installed.
    if (outOfTimeLength.load() == 0) {
        std::memcpy(outOfTimeAnswer, answer.constData(), std::size_t(answer.size()));
        outOfTimeLength.store(std::size_t(answer.size()));
        struct sigaction action = {};
        action.sa_handler = answerOutOfTime;
        sigemptyset(&action.sa_mask);
        if (sigaction(SIGXCPU, &action, nullptr) != 0)
            return QStringLiteral("the processor time signal (%1)").arg(messages::systemReason(errno));
    }
    const rlimit cpu{rlim_t(seconds), rlim_t(seconds + 1)};
    if (setrlimit(RLIMIT_CPU, &cpu) != 0)
        return QStringLiteral("the processor time limit (%1)").arg(messages::systemReason(errno));
    return {};
}

bool claimAnswer()
{
    return !answerClaimed.exchange(true);
}

} // namespace decoder
