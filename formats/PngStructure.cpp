/*
 * Steps through a PNG's chunks by their length fields, starting past the 8-byte signature, which
 * neither function checks. One function hands chunks to a callback, the other judges whether the
 * file is whole.
 */
#include "PngStructure.h"

#include "Refusals.h"

#include <zlib.h>

#include <cstdint>

namespace formats {

qsizetype forEachPngChunk(const FileBytes &png, const std::function<bool(const PngChunk &chunk)> &visit)
{
    for (qsizetype at = 8; png.has(at, 12);) {
        const qsizetype length = png.be32(at);
        if (!png.has(at + 12, length) || !visit({at, png.view(at + 4, 4), png.view(at + 8, length)}))
            return at;
        at += 12 + length;
    }
    return png.size();
}

Refusal pngProblem(const FileBytes &png)
{
    qsizetype at = 8;
    bool pixels = false;
    while (png.has(at, 12)) {
        const std::uint32_t length = png.be32(at);
        // Must come before the view and checksum read below, which reach to the chunk's last byte.
        if (!png.has(at, 12 + qsizetype(length)))
            return partMissing();
        const QByteArrayView typeAndData = png.view(at + 4, 4 + qsizetype(length));
        // Bit 0x20 is the letter's case: 'I' (0x49) is critical, 't' (0x74) is not, so a tEXt
        // chunk with a wrong checksum passes.
        const bool critical = (typeAndData[0] & 0x20) == 0;
        const auto checksum = std::uint32_t(
            crc32(0, reinterpret_cast<const Bytef *>(typeAndData.data()), uInt(typeAndData.size())));
        if (critical && checksum != png.be32(at + 8 + qsizetype(length)))
            return damaged(QStringLiteral("a PNG chunk's checksum is wrong"));
        const QByteArrayView type = typeAndData.first(4);
        if (type == "IDAT")
            pixels = true;
        if (type == "IEND")
            return pixels ? Refusal() : noImage();
        at += 12 + qsizetype(length);
    }
    return partMissing();
}

} // namespace formats
