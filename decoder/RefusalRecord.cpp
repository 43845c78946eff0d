/*
 * Flattens a Failure into bytes and rebuilds one from bytes, so that a refusal can pass between
 * two processes. Writing and reading share one table of offsets, so a field moved there moves on
 * both sides. The writer checks nothing. The reader takes no number on trust: it tests length,
 * kind, size limit and signs, and gives nothing at all when one of them is wrong.
 */
#include "RefusalRecord.h"

#include "messages/EscapedText.h"

#include <QtEndian>

#include <cstdint>

namespace decoder {

namespace {

using messages::Failure;
using messages::FailureKind;
using messages::SizeLimit;

// Each offset is the one before plus that field's width: three 4-byte numbers, then three 8-byte
// ones, ending at 28 + 8 = 36, which must stay equal to RefusalFieldsSize.
constexpr std::size_t KindAt = 0;
constexpr std::size_t SizeLimitAt = 4;
constexpr std::size_t ErrorAt = 8;
constexpr std::size_t WidthAt = 12;
constexpr std::size_t HeightAt = 20;
constexpr std::size_t LimitAt = 28;

// Whether a decoder process gives failures of `kind`: a failure of any
// other kind would need a field the record does not hold. A new kind
// must be placed here; a number that is no kind is none of these.
bool reportedByDecoder(FailureKind kind)
{
    // No default label, so that a compiler can warn about an enumerator left out.
    switch (kind) {
    case FailureKind::Folder:
    case FailureKind::NotRegularFile:
    case FailureKind::EmptyFile:
    case FailureKind::FileTooLarge:
    case FailureKind::Unreadable:
    case FailureKind::NotAPicture:
    case FailureKind::EndsEarly:
    case FailureKind::NoImage:
    case FailureKind::EmptyPicture:
    case FailureKind::Damaged:
    case FailureKind::NotSupported:
    case FailureKind::TooLarge:
    case FailureKind::OverMemoryBudget:
    case FailureKind::OutOfMemory:
    case FailureKind::DecoderNotShutIn:
    case FailureKind::OutOfTime:
    case FailureKind::Other:
        return true;
    case FailureKind::SystemError:
    case FailureKind::NotHeld:
    case FailureKind::StandardInputClosed:
    case FailureKind::StandardInputIsTerminal:
    case FailureKind::StandardInputNotRead:
    case FailureKind::StandardInputNotKept:
    case FailureKind::StandardInputTooLong:
    case FailureKind::ClipboardEmpty:
    case FailureKind::DecoderNotStarted:
    case FailureKind::DecoderCrashed:
    case FailureKind::DecoderFailed:
    case FailureKind::MalformedAnswer:
    case FailureKind::UnwritableFormat:
    case FailureKind::IconTooLarge:
    case FailureKind::NotAnIcnsSquare:
    case FailureKind::StandardOutputClosed:
    case FailureKind::StandardOutputIsTerminal:
    case FailureKind::SymbolicLink:
    case FailureKind::FolderNotWritable:
    case FailureKind::ChangedWhileWritten:
    case FailureKind::BeingRendered:
    case FailureKind::AlreadyThere:
        break;
    }
    return false;
}

// The reader casts a raw number to SizeLimit, and the cast accepts numbers that match no
// enumerator; this sorts them out.
bool isSizeLimit(SizeLimit limit)
{
    switch (limit) {
    case SizeLimit::None:
    case SizeLimit::Width:
    case SizeLimit::Height:
    case SizeLimit::WidthAndHeight:
    case SizeLimit::Area:
        return true;
    }
    return false;
}

} // namespace

// A kind that reportedByDecoder() turns down is still written here, but readRefusalRecord() then
// gives nothing for it.
QByteArray refusalRecord(const Failure &failure)
{
    QByteArray record(RefusalFieldsSize, '\0');
    qToLittleEndian(std::int32_t(failure.kind), record.data() + KindAt);
    qToLittleEndian(std::int32_t(failure.sizeLimit), record.data() + SizeLimitAt);
    qToLittleEndian(std::int32_t(failure.error), record.data() + ErrorAt);
    qToLittleEndian(std::int64_t(failure.width), record.data() + WidthAt);
    qToLittleEndian(std::int64_t(failure.height), record.data() + HeightAt);
    qToLittleEndian(std::int64_t(failure.limit), record.data() + LimitAt);
    // The cut counts bytes, not characters: after 1023 ASCII letters, a two-byte character keeps
    // only its first byte, which reads back as a replacement character.
    return record + failure.detail.toUtf8().left(LongestRefusalDetail);
}

std::optional<Failure> readRefusalRecord(QByteArrayView record)
{
    // Must come before the fixed offsets are read. Sizes from 36, an empty detail, to 36 + 1024 =
    // 1060 pass.
    if (std::size_t(record.size()) < RefusalFieldsSize || std::size_t(record.size()) > RefusalFieldsSize + LongestRefusalDetail)
        return std::nullopt;
    const char *fields = record.data();
    const auto kind = FailureKind(qFromLittleEndian<std::int32_t>(fields + KindAt));
    const auto sizeLimit = SizeLimit(qFromLittleEndian<std::int32_t>(fields + SizeLimitAt));
    if (!reportedByDecoder(kind) || !isSizeLimit(sizeLimit))
        return std::nullopt;
    Failure failure = Failure::of(kind);
    failure.sizeLimit = sizeLimit;
    failure.error = qFromLittleEndian<std::int32_t>(fields + ErrorAt);
    failure.width = qFromLittleEndian<std::int64_t>(fields + WidthAt);
    failure.height = qFromLittleEndian<std::int64_t>(fields + HeightAt);
    failure.limit = qFromLittleEndian<std::int64_t>(fields + LimitAt);
    if (failure.error < 0 || failure.width < 0 || failure.height < 0 || failure.limit < 0)
        return std::nullopt;
    // With exactly 36 bytes the slice is empty, and so is the detail. The length limit applies to
    // the bytes received, not to the escaped text.
    failure.detail = messages::withControlsEscaped(QString::fromUtf8(record.sliced(RefusalFieldsSize)));
    if (failure.kind == FailureKind::Other && failure.detail.isEmpty())
        return std::nullopt;
    return failure;
}

} // namespace decoder
