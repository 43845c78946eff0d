/*
 * Reads a BMP's size, bit depth, compression, masks and offsets from fixed positions in its
 * headers. The header size at byte 14 picks the path: 12 means 16-bit sizes and an early return,
 * any other value 32-bit signed sizes and perhaps masks. Each group of fields is checked to lie
 * within the file before it is read.
 */
#include "BmpLayout.h"

#include <algorithm>
#include <cstdlib>

namespace formats {

namespace {

constexpr qsizetype InfoHeaderAt = 14;
constexpr qsizetype MasksAt = InfoHeaderAt + 40;
constexpr std::uint32_t CoreHeaderSize = 12;
// OS/2's second header, whose compression 3 is Huffman coding, not bit
// fields.
constexpr std::uint32_t Os2HeaderSize = 64;
constexpr std::uint32_t ShortestHeaderWithCompression = 20;

} // namespace

std::optional<BmpLayout> bmpLayout(const FileBytes &bmp)
{
    // These four bytes end at 18, so the check also covers the pixel offset read from byte 10.
    if (!bmp.has(InfoHeaderAt, 4))
        return std::nullopt;
    BmpLayout layout;
    layout.pixelsAt = qsizetype(bmp.le32(10));
    const std::uint32_t headerSize = bmp.le32(InfoHeaderAt);
    if (headerSize == CoreHeaderSize) {
        if (!bmp.has(InfoHeaderAt + 4, 8))
            return std::nullopt;
        layout.headersEnd = InfoHeaderAt + CoreHeaderSize;
        layout.width = bmp.le16(18);
        layout.declaredWidth = layout.width;
        layout.height = bmp.le16(20);
        layout.bitsPerPixel = bmp.le16(24);
        return layout;
    }
    if (!bmp.has(InfoHeaderAt + 4, 16))
        return std::nullopt;
    layout.headersEnd = InfoHeaderAt + qsizetype(headerSize);
    // Widened to 64 bits before std::abs, since a declared -2147483648 has no positive counterpart
    // in 32 bits.
    layout.declaredWidth = std::int64_t(std::int32_t(bmp.le32(18)));
    layout.width = std::abs(layout.declaredWidth);
    const auto height = std::int64_t(std::int32_t(bmp.le32(22)));
    layout.height = std::abs(height);
    layout.topDown = height < 0;
    layout.bitsPerPixel = bmp.le16(28);
    // OS/2's shortest second header ends before the compression.
    layout.compression = headerSize >= ShortestHeaderWithCompression ? bmp.le32(30) : BmpLayout::Rgb;

    const bool wordPixels = layout.bitsPerPixel == 16 || layout.bitsPerPixel == 32;
    const bool bitFields = (layout.compression == BmpLayout::BitFields && headerSize != Os2HeaderSize) ||
                           layout.compression == BmpLayout::AlphaBitFields;
    // Uncompressed 32-bit pixels match neither branch, so packedChannels stays false and the masks
    // stay zero.
    if (wordPixels && layout.compression == BmpLayout::Rgb && layout.bitsPerPixel == 16) {
        layout.packedChannels = true;
        layout.masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else if (wordPixels && bitFields) {
        const bool alpha = headerSize >= 56 || layout.compression == BmpLayout::AlphaBitFields;
        // Three masks fill bytes 54 to 65, so after a 40-byte header headersEnd moves from 54 to
        // 66, or to 70 with alpha.
        if (!bmp.has(MasksAt, alpha ? 16 : 12))
            return std::nullopt;
        layout.packedChannels = true;
        for (int channel = 0; channel < (alpha ? 4 : 3); ++channel)
            layout.masks[std::size_t(channel)] = bmp.le32(MasksAt + 4 * channel);
        // A short header is followed by its masks.
        layout.headersEnd = std::max<qsizetype>(layout.headersEnd, MasksAt + (alpha ? 16 : 12));
    }
    return layout;
}

} // namespace formats
