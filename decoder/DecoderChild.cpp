#include "DecoderChild.h"

#include "DecoderAnswer.h"
#include "ProcessorLimit.h"
#include "Sandbox.h"
#include "SharedPixels.h"
#include "formats/DecoderMessages.h"
#include "formats/PictureDecoder.h"
#include "pictures/PathKind.h"
#include "pictures/WriteAll.h"
#include "processes/ChildHandshake.h"
#include "raster/PixelAllocator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

#include <malloc.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace decoder {

namespace {

using messages::Failure;
using messages::FailureKind;

// Room for the decoders' own tables and buffers.
constexpr long long DecoderOverheadBytes = 256LL << 20;

// The memory a picture declared as `declared` may take to decode, beyond
// the file already read: its decode in the widest format, that again for
// the upright turn of an oriented picture, and the raster it becomes; a
// picture that declares no size gets the largest one's.
long long budgetFor(QSize declared)
{
    return formats::budgetedArea(declared) * (2 * formats::DecodedBytesPerPixel + qsizetype(sizeof(raster::Colour))) + DecoderOverheadBytes;
}

// What the process may map on entering the sandbox: the largest file and
// the largest picture's decode. Lowered to the picture's own budget once
// its size is known, before it is decoded.
const long long AddressSpaceBudget = LargestInputBytes + budgetFor(QSize());

// Sets the memory and processor limits for a picture declared as
// `declared` whose file of `fileBytes` has been read: from the budget the
// sandbox was entered with to the file and the picture's own budget, and
// the processor limit from the least to the picture's own.
std::optional<Failure> limitTo(const formats::DeclaredPicture &declared, qsizetype fileBytes)
{
    QImageReader::setAllocationLimit(formats::allocationLimitMegabytes(declared.size));
    limitProcessorTime(processorSecondsFor(declared.size, declared.bytesPerPixel));
    const QString lowered = lowerAddressSpace(AddressSpaceBudget - fileBytes - budgetFor(declared.size));
    if (lowered.isEmpty())
        return std::nullopt;
    return Failure::withDetail(FailureKind::DecoderNotShutIn, lowered);
}

// Writes the answer: a picture's pixels stay where they are when they were
// made in the shared memory at `shared`, and are written straight from the
// picture otherwise.
int answer(const formats::DecodedPicture &decoded, const void *shared)
{
    // The out-of-time answer has begun and ends the process.
    while (!claimAnswer()) {
        const timespec second{1, 0};
        nanosleep(&second, nullptr);
    }
    // Still there: a raster made there and gone since gave the memory back,
    // and another may have been given the same address.
    const bool inShared = shared && decoded.picture && decoded.picture->row(0) == shared &&
                          raster::isPlacedPixels(shared);
    const QByteArray head = decoderAnswerHead(decoded, inShared ? AnswerPixels::InSharedMemory : AnswerPixels::InPipe);
    if (!pictures::writeAll(STDOUT_FILENO, head.constData(), std::size_t(head.size())))
        return 1;
    if (decoded.picture && !inShared) {
        const raster::Raster &picture = *decoded.picture;
        const std::size_t bytes = std::size_t(picture.width()) * std::size_t(picture.height()) * sizeof(raster::Colour);
        if (!pictures::writeAll(STDOUT_FILENO, reinterpret_cast<const char *>(picture.row(0)), bytes))
            return 1;
    }
    return 0;
}

// Loads every image plugin now, while files may still be opened.
void loadImagePlugins()
{
    formats::DecoderMessages quiet;
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        QBuffer empty;
        empty.open(QIODevice::ReadOnly);
        QImageReader reader(&empty, format);
        reader.canRead();
    }
}

// Reads the file on standard input, whole, into `bytes`; nothing, or why
// it could not be read.
std::optional<Failure> readInput(QByteArray &bytes)
{
    struct stat status = {};
    if (fstat(STDIN_FILENO, &status) != 0)
        return pictures::notRegularFileFailure(pictures::PathKind::Other);
    if (std::optional<Failure> what = pictures::notRegularFileFailure(pictures::pathKindOf(status.st_mode)))
        return what;
    if (status.st_size > LargestInputBytes)
        return Failure::of(FailureKind::FileTooLarge);
    bytes.resize(qsizetype(status.st_size));
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = read(STDIN_FILENO, bytes.data() + filled, std::size_t(bytes.size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return Failure::withError(FailureKind::Unreadable, errno);
        if (count == 0)
            break;
        filled += count;
    }
    // A file that shrank while it was read is as good as cut off.
    bytes.truncate(filled);
    return std::nullopt;
}

int decodeStandardInput(int argc, char **argv, pid_t parent, const DecoderProbe &probe)
{
    // The decoder ends with the program that started it, however that ends:
    // a decoder that sleeps uses no processor time, and nobody else would
    // end it. A parent gone before this took effect is seen here.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(2);
    formats::DecoderMessages quiet;
    QCoreApplication application(argc, argv);
    loadImagePlugins();
    formats::limitPictureAllocation();
    // One malloc arena, should a decoder start a thread after all: every
    // arena would take address space from the budget.
    mallopt(M_ARENA_MAX, 1);

    // Mapped before the sandbox closes its descriptor; the mapping stays, and
    // the decoded picture is made in it.
    const void *shared = placePixelsInSharedMemory(SharedPixelsDescriptor);

    if (probe.prepare)
        probe.prepare();
    // Nothing is decoded outside the sandbox, whatever the reason it could
    // not be entered: the kernel's refusal of the filter among them.
    const QString sandbox = enterSandbox({DecoderCpuSeconds, AddressSpaceBudget});
    if (!sandbox.isEmpty())
        return answer(formats::refusedPicture(Failure::withDetail(FailureKind::DecoderNotShutIn, sandbox)), shared);
    if (probe.inside)
        return answer(formats::refusedPicture(Failure::withDetail(FailureKind::Other, probe.inside())), shared);
    // The least processor limit while the file is read and walked; the
    // picture's own once its size is known.
    if (const QString watched = watchProcessorTime(); !watched.isEmpty())
        return answer(formats::refusedPicture(Failure::withDetail(FailureKind::DecoderNotShutIn, watched)), shared);
    try {
        formats::DecodedPicture decoded;
        {
            QByteArray bytes;
            if (const std::optional<Failure> unread = readInput(bytes))
                decoded = formats::refusedPicture(*unread);
            else
                // Its bytes go as they are decoded: nothing reads them after.
                decoded = formats::decodePicture(
                    bytes, [&bytes](const formats::DeclaredPicture &declared) { return limitTo(declared, bytes.size()); },
                    formats::InputMemory::GivenBackAsRead);
        }
        return answer(decoded, shared);
    } catch (const std::bad_alloc &) {
        return answer(formats::refusedPicture(Failure::of(FailureKind::OverMemoryBudget)), shared);
    }
}

} // namespace

std::optional<int> runDecoderIfAsked(int argc, char **argv, const DecoderProbe &probe)
{
    // The option, then the parent's process id.
    if (!processes::startedAsChild(argc, argv, DecoderOption) || argc != 3)
        return std::nullopt;
    const int status = decodeStandardInput(argc, argv, pid_t(std::strtoll(argv[2], nullptr, 10)), probe);
    // Nothing is left to tear down that matters; leave without running the
    // destructors of what the decoders left behind.
    _exit(status);
}

} // namespace decoder
