#pragma once

#include "FileBytes.h"

#include <array>
#include <cstdint>
#include <optional>

namespace formats {

// What a BMP file's headers say about its pixels.
struct BmpLayout
{
    // Compression methods, as the headers number them.
    enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

    long long width = 0;
    // Rows count from the bottom unless the header's height is negative.
    long long height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = Rgb;
    // The width as declared, which may be negative (a lie).
    long long declaredWidth = 0;
    // Where the first stored row starts, and where the headers (and the
    // masks that follow a short one) end.
    qsizetype pixelsAt = 0;
    qsizetype headersEnd = 0;
    // For pictures of packed channels (16 and 32 bits a pixel, see
    // packedChannels): the red, green, blue and alpha masks; a zero alpha
    // mask means opaque.
    bool packedChannels = false;
    std::array<std::uint32_t, 4> masks = {};

    // Bytes a stored row takes, padded to a 4-byte boundary.
    qsizetype rowBytes() const { return qsizetype((width * bitsPerPixel + 31) / 32 * 4); }
    bool uncompressed() const { return compression == Rgb || compression == BitFields || compression == AlphaBitFields; }
};

// The layout of the BMP in `bmp`, or nothing if the file ends within its
// headers. Sizes are as declared, unchecked.
//
// Pixels are packed channels at 16 bits a pixel without compression
// (5-5-5, the masks 0x7C00, 0x03E0, 0x001F) and at 16 or 32 bits with
// bit-field compression, whose masks follow a 40-byte header or lie in a
// longer one; the alpha mask is there with a header of 56 bytes or more, or
// with alpha bit-field compression.
std::optional<BmpLayout> bmpLayout(const FileBytes &bmp);

} // namespace formats
