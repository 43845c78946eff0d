/*
 * Reads the entry count, follows each sixteen-byte directory entry to its image and tests the size
 * given in that image's own header, not in the entry, stopping at the first refusal.
 */
#include "IconStructure.h"

#include "Refusals.h"

#include <cstdint>
#include <cstdlib>

namespace formats {

Refusal iconProblem(const FileBytes &icon, DeclaredSizes &sizes)
{
    if (!icon.has(0, 6))
        return endsEarly();
    const int count = icon.le16(4);
    if (count == 0)
        return noImage();
    for (int entry = 0; entry < count; ++entry) {
        const qsizetype at = 6 + qsizetype(entry) * 16;
        if (!icon.has(at, 16))
            return endsEarly();
        const qsizetype size = icon.le32(at + 8);
        const qsizetype offset = icon.le32(at + 12);
        if (!icon.has(offset, size))
            return endsEarly();
        long long width = 0;
        long long height = 0;
        if (icon.startsWith(offset, "\x89PNG\r\n\x1a\n")) {
            // The width and height follow 8 bytes of signature, 4 of chunk length and 4 of chunk
            // type.
            if (!icon.has(offset + 16, 8))
                return endsEarly();
            width = icon.be32(offset + 16);
            height = icon.be32(offset + 20);
        } else {
            // A BMP info header; its height counts the mask's rows too.
            if (!icon.has(offset + 4, 8))
                return endsEarly();
            // Widened to 64 bits before abs(), as -2147483648 has no positive 32-bit counterpart.
            // The sign is dropped, and a stored height of 64 gives 32 picture rows.
            width = std::abs(std::int64_t(std::int32_t(icon.le32(offset + 4))));
            height = std::abs(std::int64_t(std::int32_t(icon.le32(offset + 8)))) / 2;
        }
        if (!sizes.fits(width, height))
            return tooLarge(width, height);
    }
    return {};
}

} // namespace formats
