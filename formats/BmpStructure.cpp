#include "BmpStructure.h"

#include "BmpLayout.h"
#include "Refusals.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace formats {

namespace {

// Whether the set bits of `mask` are all next to each other.
bool contiguous(std::uint32_t mask)
{
    const std::uint32_t shifted = mask == 0 ? 0 : mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// Follows a BMP's run-length codes to the end-of-picture code. Qt's reader
// leaves a pixel the codes skip (a row ended early, a move, the picture
// ended early) as it found it, which is no colour the file gives; such a
// picture is refused as one cut short, and so is a run past its row's end
// or the picture's, and codes that stop before the end-of-picture code.
Refusal rleProblem(const FileBytes &bmp, const BmpLayout &layout)
{
    qsizetype at = layout.pixelsAt;
    long long row = 0;
    long long column = 0;
    const auto whole = [&] { return row == layout.height || (row == layout.height - 1 && column == layout.width); };
    while (true) {
        if (!bmp.has(at, 2))
            return partMissing();
        const int count = bmp.u8(at);
        const int code = bmp.u8(at + 1);
        at += 2;
        if (count > 0) { // a run of one value
            column += count;
        } else if (code == 0) { // the end of a row
            if (column < layout.width)
                return partMissing();
            ++row;
            column = 0;
        } else if (code == 1) { // the end of the picture
            return whole() ? Refusal() : partMissing();
        } else if (code == 2) { // a move right and up, past pixels
            if (!bmp.has(at, 2))
                return partMissing();
            if (bmp.u8(at) != 0 || bmp.u8(at + 1) != 0)
                return partMissing();
            at += 2;
        } else { // `code` pixels as they are, padded to a 16-bit word
            const qsizetype bytes = layout.compression == BmpLayout::Rle8 ? code : (code + 1) / 2;
            if (!bmp.has(at, bytes))
                return partMissing();
            at += bytes + bytes % 2;
            column += code;
        }
        if (column > layout.width || row > layout.height || (row == layout.height && column > 0))
            return damaged(QStringLiteral("a run goes past the end of its row"));
    }
}

} // namespace

Refusal bmpProblem(const FileBytes &bmp, DeclaredSizes &sizes)
{
    const std::optional<BmpLayout> layout = bmpLayout(bmp);
    if (!layout)
        return endsEarly();
    if (!sizes.fits(layout->width, layout->height))
        return tooLarge(layout->width, layout->height);
    if (layout->declaredWidth < 0)
        return damaged(QStringLiteral("a BMP of negative width"));
    if (layout->packedChannels && !std::all_of(layout->masks.begin(), layout->masks.end(), contiguous))
        return damaged(QStringLiteral("a BMP colour mask with gaps"));
    if (layout->packedChannels && layout->pixelsAt < layout->headersEnd)
        return damaged(QStringLiteral("the BMP's pixels start within its headers"));
    if (layout->uncompressed())
        return bmp.has(layout->pixelsAt, layout->rowBytes() * layout->height) ? Refusal() : partMissing();
    if (layout->compression == BmpLayout::Rle8 || layout->compression == BmpLayout::Rle4)
        return rleProblem(bmp, *layout);
    return {};
}

} // namespace formats
