#pragma once

#include "formats/DecodedPicture.h"

#include <QByteArray>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace threads {
class WorkerPool;
}

namespace decoder {

// What the decoder process writes back on its standard output: a 16-byte
// header, then the picture's pixels, or the failure it was refused for, or
// nothing when the pixels are in the shared memory (SharedPixels.h).
//
//   bytes 0-3    "KVDA"
//   bytes 4-7    kind: 1 a picture, 2 a refusal, 3 a picture in the shared
//                memory (little-endian, as all below)
//   bytes 8-11   a picture's width, or a refusal's length in bytes
//   bytes 12-15  a picture's height, or 0
//   then         for kind 1, width x height Colour words, row by row; for
//                kind 2 the refusal (RefusalRecord.h); for kind 3 nothing,
//                the same words being at the start of the shared memory
//
// Nothing follows. The parent trusts none of it: see DecoderAnswerReader.
inline constexpr std::size_t DecoderAnswerHeaderSize = 16;

// The answer for `decoded`, whole.
QByteArray encodeDecoderAnswer(const formats::DecodedPicture &decoded);

// Where a picture's pixels go: after the header, or left in the shared
// memory.
enum class AnswerPixels { InPipe, InSharedMemory };

// The answer without a picture's pixels, which follow it or are in the
// shared memory.
QByteArray decoderAnswerHead(const formats::DecodedPicture &decoded, AnswerPixels pixels = AnswerPixels::InPipe);

// Takes the width x height picture the decoder left in the shared memory,
// or nothing when there is none (SharedPixels::take()).
using TakeSharedPixels = std::function<std::optional<raster::Raster>(int width, int height)>;

// Reads an answer that arrives in pieces of any size, checking every size
// and value it is told before it allocates or stores anything: the kind, a
// width and height from 1 within the limits of formats/DecodedPicture.h, a
// refusal of a known length holding a failure a decoder reports (see
// readRefusalRecord()), Colour words with a zero top byte (in the shared
// memory too), and nothing before or beyond the end.
class DecoderAnswerReader
{
public:
    // Takes the next `size` bytes. Returns false once the answer is known to
    // be malformed; the rest is then ignored.
    bool consume(const char *data, std::size_t size);

    // The picture or refusal, once the answer has ended and its decoder has
    // gone; a malformed or incomplete answer is refused as "its decoder gave
    // a malformed answer". A picture in the shared memory is taken with
    // `takeShared`, and malformed without it; its pixels are checked in
    // bands on `checkers` where given (which also take the faults that map
    // its pages in), on the caller's thread otherwise.
    formats::DecodedPicture finish(const TakeSharedPixels &takeShared = {}, threads::WorkerPool *checkers = nullptr);

    // Where the next bytes may be written straight in, and how many are
    // awaited there (0 when they must go through consume()). Lets the
    // pixels be read from the pipe into the picture without a copy.
    char *directTarget(std::size_t &awaited);
    // Records that `size` bytes were written at directTarget().
    bool consumedDirectly(std::size_t size);

private:
    enum class Stage { Header, Pixels, Refusal, Done, Malformed };

    bool takeHeader();
    bool checkPixels(std::size_t from, std::size_t to);
    bool checkSharedPixels(threads::WorkerPool &checkers);
    std::size_t pixelBytes() const;

    Stage m_stage = Stage::Header;
    char m_header[DecoderAnswerHeaderSize] = {};
    std::size_t m_headerFilled = 0;
    raster::Raster m_picture;
    std::size_t m_pixelBytesFilled = 0;
    // A picture left in the shared memory, by its size.
    std::optional<QSize> m_shared;
    QByteArray m_refusal;
    std::size_t m_refusalLength = 0;
};

// The whole answer at once, as the parent reads it: for the fuzzer and the
// tests.
formats::DecodedPicture readDecoderAnswer(const QByteArray &answer, const TakeSharedPixels &takeShared = {});

} // namespace decoder
