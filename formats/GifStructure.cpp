#include "GifStructure.h"

#include "GifPixels.h"
#include "Refusals.h"

namespace formats {

namespace {

// Skips a chain of GIF data sub-blocks from `at`; returns where the chain
// ends, past its empty block, or -1 if the file ends first.
qsizetype skipSubBlocks(const FileBytes &gif, qsizetype at)
{
    while (gif.has(at, 1)) {
        const int length = gif.u8(at);
        at += 1 + length;
        if (length == 0)
            return at;
    }
    return -1;
}

} // namespace

Refusal gifProblem(const FileBytes &gif, DeclaredSizes &sizes)
{
    if (!gif.has(0, 13))
        return endsEarly();
    const int screenWidth = gif.le16(6);
    const int screenHeight = gif.le16(8);
    if (!sizes.fits(screenWidth, screenHeight))
        return tooLarge(screenWidth, screenHeight);
    const int flags = gif.u8(10);
    qsizetype at = 13 + (flags & 0x80 ? 3 << ((flags & 7) + 1) : 0);
    bool frames = false;
    while (gif.has(at, 1)) {
        switch (gif.u8(at)) {
        case 0x3B: // trailer
            return frames ? Refusal() : noImage();
        case 0x21: // extension: label, then sub-blocks
            at = skipSubBlocks(gif, at + 2);
            break;
        case 0x2C: { // image descriptor
            if (!gif.has(at, 10))
                return endsEarly();
            const long long left = gif.le16(at + 1);
            const long long top = gif.le16(at + 3);
            const long long width = gif.le16(at + 5);
            const long long height = gif.le16(at + 7);
            if (!sizes.fits(left + width, top + height))
                return tooLarge(left + width, top + height);
            const int imageFlags = gif.u8(at + 9);
            at += 10 + (imageFlags & 0x80 ? 3 << ((imageFlags & 7) + 1) : 0);
            // The LZW code size, then the image data.
            if (gifPixelsMissing(gif, at, width * height))
                return partMissing();
            at = skipSubBlocks(gif, at + 1);
            frames = true;
            break;
        }
        default:
            return damaged(QStringLiteral("an unknown GIF block"));
        }
        if (at < 0)
            return endsEarly();
    }
    return endsEarly();
}

} // namespace formats
