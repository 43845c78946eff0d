#include "JpegStructure.h"

#include "Refusals.h"

#include <cstdint>

namespace formats {

Refusal jpegProblem(const FileBytes &jpeg)
{
    constexpr std::uint8_t EndOfImage = 0xD9;
    constexpr std::uint8_t StartOfScan = 0xDA;
    qsizetype at = 2;
    while (jpeg.has(at, 2)) {
        if (jpeg.u8(at) != 0xFF) { // stray bytes, which libjpeg reports
            ++at;
            continue;
        }
        const std::uint8_t marker = jpeg.u8(at + 1);
        if (marker == EndOfImage)
            return {};
        // Fill bytes, restart markers, and markers without a segment.
        if (marker == 0xFF || (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01) {
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (!jpeg.has(at + 2, 2))
            return partMissing();
        at += 2 + (jpeg.u8(at + 2) << 8 | jpeg.u8(at + 3));
        if (marker != StartOfScan)
            continue;
        // The coded data: up to a 0xFF that is neither a stuffed zero nor a
        // restart marker.
        for (at = jpeg.indexOf(char(0xFF), at); at >= 0 && jpeg.has(at, 2); at = jpeg.indexOf(char(0xFF), at + 1)) {
            const std::uint8_t next = jpeg.u8(at + 1);
            if (next != 0 && !(next >= 0xD0 && next <= 0xD7))
                break;
        }
        if (at < 0)
            return partMissing();
    }
    return partMissing();
}

} // namespace formats
