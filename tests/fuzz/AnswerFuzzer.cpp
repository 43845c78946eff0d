// libFuzzer target over what the program reads back from its decoder
// process: any bytes, as a decoder gone wrong might write them, cut into
// pieces of any size. An answer whose header says its picture is in the
// shared memory finds there the bytes after the header (which, with an odd
// first byte, reach the pipe too). The reader must refuse what is malformed without
// reading or writing out of bounds or allocating more than the largest
// picture, and a picture it accepts must be one the window can take.
#include "decoder/DecoderAnswer.h"
#include "decoder/SharedPixels.h"
#include "messages/FailureReason.h"

#include <QtEndian>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the size of the pieces the answer arrives in.
    const std::size_t piece = std::size_t(data[0]) * 97 + 1;
    const char *answer = reinterpret_cast<const char *>(data) + 1;
    std::size_t answerSize = size - 1;
    decoder::SharedPixels shared;
    constexpr std::size_t header = decoder::DecoderAnswerHeaderSize;
    if (answerSize >= header && qFromLittleEndian<std::uint32_t>(answer + 4) == 3 && shared.descriptor() >= 0) {
        const std::size_t pixels = std::min(answerSize - header, decoder::SharedPixels::Bytes);
        if (pwrite(shared.descriptor(), answer + header, pixels, 0) != ssize_t(pixels))
            std::abort();
        if (data[0] % 2 == 0)
            answerSize = header;
    }
    decoder::DecoderAnswerReader reader;
    for (std::size_t at = 0; at < answerSize; at += piece)
        if (!reader.consume(answer + at, std::min(piece, answerSize - at)))
            break;
    const formats::DecodedPicture decoded = reader.finish([&](int width, int height) { return shared.take(width, height); });
    if (decoded.picture) {
        const raster::Raster &picture = *decoded.picture;
        if (picture.width() < 1 || picture.height() < 1 || !formats::withinPictureLimits(picture.width(), picture.height()) ||
            decoded.failure != messages::Failure())
            std::abort();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (!raster::isColour(picture.pixel(x, y)))
                    std::abort();
    } else if (messages::failureReason(decoded.failure).isEmpty()) {
        // Every refusal says why.
        std::abort();
    }
    return 0;
}
