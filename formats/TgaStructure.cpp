/*
 * Checks a TGA by arithmetic on its header, without decoding: image ID, colour map and pixels lie
 * end to end after it and must finish before the footer or an area it points to. The footer test
 * serves both that check and asTga2(), which appends a footer only where none is found.
 */
#include "TgaStructure.h"

#include <algorithm>

namespace formats {

namespace {

constexpr qsizetype HeaderBytes = 18;
constexpr qsizetype FooterBytes = 26;
constexpr char FooterSignature[] = "TRUEVISION-XFILE.";

bool hasFooter(const FileBytes &tga)
{
    const qsizetype footer = tga.size() - FooterBytes;
    // The first test keeps header and footer from overlapping. sizeof counts the terminating zero,
    // so 8 offset bytes and 18 signature bytes make up the 26.
    return footer >= HeaderBytes && tga.startsWith(footer + 8, QByteArrayView(FooterSignature, sizeof FooterSignature));
}

// Where the pixels and colour map may end: the file's end, or before a TGA
// 2.0 footer and the areas it points to.
qsizetype dataEnd(const FileBytes &tga)
{
    if (!hasFooter(tga))
        return tga.size();
    const qsizetype footer = tga.size() - FooterBytes;
    qsizetype end = footer;
    // An offset of 0 falls below HeaderBytes and is ignored. With the footer at 1000, offsets 900
    // and 0 give an end of 900.
    for (const qsizetype area : {qsizetype(tga.le32(footer)), qsizetype(tga.le32(footer + 4))})
        if (area >= HeaderBytes && area < end)
            end = area;
    return end;
}

} // namespace

Refusal tgaProblem(const FileBytes &tga, DeclaredSizes &sizes)
{
    if (!tga.has(0, HeaderBytes))
        return endsEarly();
    const int idLength = tga.u8(0);
    const bool colourMap = tga.u8(1) != 0;
    const int imageType = tga.u8(2);
    const int mapLength = tga.le16(5);
    const int mapEntryBits = tga.u8(7);
    const int width = tga.le16(12);
    const int height = tga.le16(14);
    const int pixelBits = tga.u8(16);
    if (!sizes.fits(width, height))
        return tooLarge(width, height);
    if (width == 0 || height == 0)
        return noImage();
    const qsizetype end = dataEnd(tga);
    const qsizetype mapAt = HeaderBytes + idLength;
    // Entry bits round up to whole bytes: 256 entries of 15 bits take 512 bytes, so without an
    // image ID the pixels start at 530.
    const qsizetype pixelsAt = mapAt + (colourMap ? qsizetype(mapLength) * ((mapEntryBits + 7) / 8) : 0);
    if (pixelsAt > end)
        return endsEarly();
    // Types 1, 2 and 3 are uncompressed; the run-length coded ones (9 to
    // 11) are left to the reader.
    if (imageType >= 1 && imageType <= 3) {
        const qsizetype pixelBytes = qsizetype(width) * height * ((pixelBits + 7) / 8);
        // The room left cannot be negative after the check above.
        if (pixelBytes > end - pixelsAt)
            return partMissing();
    }
    return {};
}

bool hasTgaHeader(const FileBytes &bytes)
{
    if (!bytes.has(0, HeaderBytes))
        return false;
    const int imageType = bytes.u8(2);
    const int pixelBits = bytes.u8(16);
    return bytes.u8(1) <= 1 && ((imageType >= 1 && imageType <= 3) || (imageType >= 9 && imageType <= 11)) &&
           (pixelBits == 8 || pixelBits == 15 || pixelBits == 16 || pixelBits == 24 || pixelBits == 32) &&
           bytes.le16(12) > 0 && bytes.le16(14) > 0;
}

QByteArray asTga2(const QByteArray &tga)
{
    if (hasFooter(FileBytes(tga)))
        return tga;
    // No extension area, no developer area, then the signature.
    return tga + QByteArray(8, '\0') + QByteArray(FooterSignature, sizeof FooterSignature);
}

} // namespace formats
