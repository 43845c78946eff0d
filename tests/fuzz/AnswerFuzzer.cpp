// libFuzzer target over what the program reads back from its decoder
// process: any bytes, as a decoder gone wrong might write them, cut into
// pieces of any size. The reader must refuse what is malformed without
// reading or writing out of bounds or allocating more than the largest
// picture, and a picture it accepts must be one the window can take.
#include "decoder/DecoderAnswer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the size of the pieces the answer arrives in.
    const std::size_t piece = std::size_t(data[0]) * 97 + 1;
    app::DecoderAnswerReader reader;
    for (std::size_t at = 1; at < size; at += piece)
        if (!reader.consume(reinterpret_cast<const char *>(data) + at, std::min(piece, size - at)))
            break;
    const app::DecodedPicture decoded = reader.finish();
    if (decoded.picture) {
        const platform::Raster &picture = *decoded.picture;
        if (picture.width() < 1 || picture.height() < 1 || !app::withinPictureLimits(picture.width(), picture.height()) ||
            !decoded.reason.isEmpty())
            std::abort();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (!platform::isColour(picture.pixel(x, y)))
                    std::abort();
    } else if (decoded.reason.isEmpty()) {
        std::abort();
    }
    return 0;
}
