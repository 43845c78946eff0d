/*
 * Writes a decoded picture or its refusal as bytes and rebuilds it from bytes that come in pieces.
 * The reader is a state machine: consume() gathers the header, takeHeader() checks it and picks
 * the next stage, and pixel bytes are counted and checked in consumedDirectly(), whether consume()
 * copied them or the caller wrote them at directTarget(). A reader that has become Malformed stays
 * so. finish() comes last and gives a result once, because it moves the picture out.
 */
#include "DecoderAnswer.h"

#include "RefusalRecord.h"
#include "threads/EvenParts.h"

#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace decoder {

namespace {

constexpr char Magic[4] = {'K', 'V', 'D', 'A'};
constexpr std::uint32_t PictureKind = 1;
constexpr std::uint32_t RefusalKind = 2;
constexpr std::uint32_t SharedPictureKind = 3;

formats::DecodedPicture malformed()
{
    return formats::refusedPicture(messages::Failure::of(messages::FailureKind::MalformedAnswer));
}

// For a 640 x 480 picture, bytes 8 to 11 are 80 02 00 00 and bytes 12 to 15 are E0 01 00 00.
QByteArray header(std::uint32_t kind, std::uint32_t first, std::uint32_t second)
{
    QByteArray bytes(DecoderAnswerHeaderSize, '\0');
    std::memcpy(bytes.data(), Magic, sizeof Magic);
    qToLittleEndian(kind, bytes.data() + 4);
    qToLittleEndian(first, bytes.data() + 8);
    qToLittleEndian(second, bytes.data() + 12);
    return bytes;
}

} // namespace

QByteArray decoderAnswerHead(const formats::DecodedPicture &decoded, AnswerPixels pixels)
{
    if (!decoded.picture) {
        // Encoded before the header, which has to state its length; `pixels` plays no part in a
        // refusal.
        const QByteArray refusal = refusalRecord(decoded.failure);
        return header(RefusalKind, std::uint32_t(refusal.size()), 0) + refusal;
    }
    return header(pixels == AnswerPixels::InSharedMemory ? SharedPictureKind : PictureKind,
                  std::uint32_t(decoded.picture->width()), std::uint32_t(decoded.picture->height()));
}

QByteArray encodeDecoderAnswer(const formats::DecodedPicture &decoded)
{
    QByteArray bytes = decoderAnswerHead(decoded);
    if (!decoded.picture)
        return bytes;
    const raster::Raster &picture = *decoded.picture;
    const qsizetype rowBytes = qsizetype(picture.width()) * qsizetype(sizeof(raster::Colour));
    // Room for the head and all rows at once, so the appends below need not reallocate.
    bytes.reserve(bytes.size() + rowBytes * picture.height());
    for (int y = 0; y < picture.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(picture.row(y)), rowBytes);
    return bytes;
}

bool DecoderAnswerReader::takeHeader()
{
    if (std::memcmp(m_header, Magic, sizeof Magic) != 0)
        return false;
    const auto kind = qFromLittleEndian<std::uint32_t>(m_header + 4);
    const auto first = qFromLittleEndian<std::uint32_t>(m_header + 8);
    const auto second = qFromLittleEndian<std::uint32_t>(m_header + 12);
    if (kind == PictureKind || kind == SharedPictureKind) {
        // The casts to int and the allocation below rest on this test, so it must stay ahead of
        // them.
        if (first < 1 || second < 1 || !formats::withinPictureLimits(first, second))
            return false;
        if (kind == SharedPictureKind) {
            m_shared = QSize(int(first), int(second));
            // No more bytes are due, so one further byte makes the answer malformed; finish()
            // fetches the pixels.
            m_stage = Stage::Done;
            return true;
        }
        // Every pixel is read into it before it is used.
        m_picture = raster::Raster::uninitialised(int(first), int(second));
        m_stage = Stage::Pixels;
        return true;
    }
    if (kind == RefusalKind) {
        // The upper bound also limits how far m_refusal can grow.
        if (second != 0 || first < RefusalFieldsSize || first > RefusalFieldsSize + LongestRefusalDetail)
            return false;
        m_refusalLength = first;
        m_stage = Stage::Refusal;
        return true;
    }
    return false;
}

// Every whole Colour word among the pixel bytes [from, to) has a zero top
// byte.
bool DecoderAnswerReader::checkPixels(std::size_t from, std::size_t to)
{
    const raster::Colour *pixels = m_picture.data();
    constexpr std::size_t word = sizeof(raster::Colour);
    // One pass without a branch a word, which the compiler widens.
    raster::Colour all = 0;
    // Both ends round down to whole words, so a word whose last bytes have not arrived is left
    // out. A bit set in one word stays set in `all`, so a single test at the end covers the range.
    for (std::size_t at = from / word; at < to / word; ++at)
        all |= pixels[at];
    return raster::isColour(all);
}

// checkPixels() of the whole picture taken from the shared memory, a large
// one's in bands on `pool`.
bool DecoderAnswerReader::checkSharedPixels(threads::WorkerPool &pool)
{
    constexpr std::size_t BytesWorthABand = std::size_t(4) << 20;
    constexpr std::size_t word = sizeof(raster::Colour);
    const std::size_t bytes = pixelBytes();
    // Bands are counted in words, not bytes: checkPixels() rounds down, and a band edge inside a
    // word would leave that word unchecked.
    const std::int64_t words = std::int64_t(bytes / word);
    const int bands = threads::partsFor(pool, words, std::int64_t(bytes), BytesWorthABand);
    // Bands only ever store false, so their order does not matter and the flag needs no stronger
    // ordering than relaxed.
    std::atomic<bool> allColours{true};
    threads::runInEvenParts(pool, bands, words, [&](std::int64_t from, std::int64_t to) {
        if (!checkPixels(std::size_t(from) * word, std::size_t(to) * word))
            allColours.store(false, std::memory_order_relaxed);
    });
    return allColours.load(std::memory_order_relaxed);
}

std::size_t DecoderAnswerReader::pixelBytes() const
{
    // Each factor is widened before multiplying, so the product is not formed in int.
    return std::size_t(m_picture.width()) * std::size_t(m_picture.height()) * sizeof(raster::Colour);
}

char *DecoderAnswerReader::directTarget(std::size_t &awaited)
{
    awaited = 0;
    if (m_stage != Stage::Pixels)
        return nullptr;
    awaited = pixelBytes() - m_pixelBytesFilled;
    return reinterpret_cast<char *>(m_picture.data()) + m_pixelBytesFilled;
}

bool DecoderAnswerReader::consumedDirectly(std::size_t size)
{
    std::size_t awaited = 0;
    directTarget(awaited);
    if (m_stage != Stage::Pixels || size > awaited) {
        m_stage = Stage::Malformed;
        return false;
    }
    // With four-byte words, reads of 6 and then 4 bytes check [0, 6), which is word 0, and then
    // [4, 10), which is word 1; bytes 8 and 9 wait for the next read.
    const std::size_t from = m_pixelBytesFilled;
    m_pixelBytesFilled += size;
    // A word split between two reads is checked once its last byte is in.
    if (!checkPixels(from - from % sizeof(raster::Colour), m_pixelBytesFilled)) {
        m_stage = Stage::Malformed;
        return false;
    }
    if (size == awaited)
        m_stage = Stage::Done;
    return true;
}

bool DecoderAnswerReader::consume(const char *data, std::size_t size)
{
    // One call may cross stages: of 20 bytes starting a picture answer, 16 fill the header and 4
    // go to the pixels.
    while (size > 0) {
        switch (m_stage) {
        case Stage::Header: {
            const std::size_t taken = std::min(size, DecoderAnswerHeaderSize - m_headerFilled);
            std::memcpy(m_header + m_headerFilled, data, taken);
            m_headerFilled += taken;
            data += taken;
            size -= taken;
            if (m_headerFilled == DecoderAnswerHeaderSize && !takeHeader())
                m_stage = Stage::Malformed;
            break;
        }
        case Stage::Pixels: {
            std::size_t awaited = 0;
            char *target = directTarget(awaited);
            const std::size_t taken = std::min(size, awaited);
            std::memcpy(target, data, taken);
            // `taken` never exceeds what is awaited, so only a bad pixel value can fail here.
            if (!consumedDirectly(taken))
                return false;
            data += taken;
            size -= taken;
            break;
        }
        case Stage::Refusal: {
            const std::size_t taken = std::min(size, m_refusalLength - std::size_t(m_refusal.size()));
            m_refusal.append(data, qsizetype(taken));
            data += taken;
            size -= taken;
            if (std::size_t(m_refusal.size()) == m_refusalLength)
                m_stage = Stage::Done;
            break;
        }
        case Stage::Done:
            // Bytes beyond the end.
            m_stage = Stage::Malformed;
            return false;
        case Stage::Malformed:
            return false;
        }
    }
    // Catches a header refused on the very last byte given, when the loop ends without another
    // turn.
    return m_stage != Stage::Malformed;
}

formats::DecodedPicture DecoderAnswerReader::finish(const TakeSharedPixels &takeShared, threads::WorkerPool *checkers)
{
    // An answer cut short is still in an earlier stage and is refused here.
    if (m_stage != Stage::Done)
        return malformed();
    // A second call then reports a malformed answer instead of a picture already moved away.
    m_stage = Stage::Malformed;
    if (m_shared) {
        std::optional<raster::Raster> taken;
        if (takeShared)
            taken = takeShared(m_shared->width(), m_shared->height());
        // The size must match the header's exactly, since pixelBytes() goes by the raster's own
        // size from here on.
        if (!taken || taken->width() != m_shared->width() || taken->height() != m_shared->height())
            return malformed();
        m_picture = std::move(*taken);
        // These pixels never passed through consumedDirectly(), so the whole picture is checked
        // now, after the move because both checks read m_picture.
        if (!(checkers ? checkSharedPixels(*checkers) : checkPixels(0, pixelBytes())))
            return malformed();
        return formats::DecodedPicture{std::move(m_picture), {}};
    }
    if (m_refusalLength > 0 || m_picture.isEmpty()) {
        // Parsed only once complete; a record that cannot be read counts as malformed too.
        const std::optional<messages::Failure> failure = readRefusalRecord(m_refusal);
        return failure ? formats::refusedPicture(*failure) : malformed();
    }
    return formats::DecodedPicture{std::move(m_picture), {}};
}

formats::DecodedPicture readDecoderAnswer(const QByteArray &answer, const TakeSharedPixels &takeShared)
{
    DecoderAnswerReader reader;
    // The result can be ignored: a failure leaves the reader Malformed, which finish() reports.
    reader.consume(answer.constData(), std::size_t(answer.size()));
    return reader.finish(takeShared);
}

} // namespace decoder
