#include "ProcessorLimit.h"

#include "DecoderAnswer.h"
#include "DecoderChild.h"
#include "formats/PictureDecoder.h"
#include "messages/SystemReason.h"
#include "pictures/WriteAll.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <system_error>
#include <thread>

namespace decoder {

namespace {

// About four times the processor time the slowest readers take, whichever
// bound is larger: per byte of the image Qt makes, the TIFF reader's (a 100
// million pixel picture of 32-bit floating-point channels, 1.6 GB, decodes
// and turns upright in about 5 s), 20 s for that picture; per pixel, a
// progressive JPEG's (100 million pixels decode and turn upright in about
// 4.5 s), 18 s for the largest picture of 8 bits a channel.
constexpr double SecondsPerDecodedByte = 4 * 5.0 / (16.0 * 100'000'000);
constexpr double SecondsPerPixel = 4 * 4.5 / 100'000'000;

std::atomic<bool> answerClaimed{false};
std::atomic<int> limitSeconds{DecoderLeastCpuSeconds};

// Sleeps until the process has used the limit's processor time (the limit
// as it is when the time comes), then writes the out-of-time answer and
// ends the process, unless the decoder's own answer has begun.
void answerWhenOutOfTime()
{
    int seconds = 0;
    do {
        seconds = limitSeconds.load();
        const timespec limit{seconds, 0};
        while (clock_nanosleep(CLOCK_PROCESS_CPUTIME_ID, TIMER_ABSTIME, &limit, nullptr) == EINTR) {
        }
    } while (limitSeconds.load() > seconds);
    messages::Failure failure = messages::Failure::of(messages::FailureKind::OutOfTime);
    failure.limit = seconds;
    const QByteArray answer = encodeDecoderAnswer(formats::refusedPicture(failure));
    if (!claimAnswer())
        return;
    pictures::writeAll(STDOUT_FILENO, answer.constData(), std::size_t(answer.size()));
    _exit(0);
}

} // namespace

int processorSecondsFor(QSize declared, int bytesPerPixel)
{
    const double pixels = double(formats::budgetedArea(declared));
    const double bytes = pixels * std::max(bytesPerPixel, 1);
    const double seconds = std::ceil(std::max(bytes * SecondsPerDecodedByte, pixels * SecondsPerPixel));
    return int(std::clamp(seconds, double(DecoderLeastCpuSeconds), double(DecoderCpuSeconds)));
}

QString watchProcessorTime()
{
    try {
        std::thread(answerWhenOutOfTime).detach();
    } catch (const std::system_error &error) {
        return QStringLiteral("the processor time watch (%1)").arg(messages::systemReason(error.code().value()));
    }
    return {};
}

void limitProcessorTime(int seconds)
{
    limitSeconds.store(seconds);
}

bool claimAnswer()
{
    return !answerClaimed.exchange(true);
}

} // namespace decoder
