/*
 * Picks the structure walk that matches a format name and returns its verdict. The shorter
 * overload forwards to the longer one and drops the size. The walks given `sizes` record into it
 * what they meet, and the largest is read out once the walk has finished.
 */
#include "PictureStructure.h"

#include "BmpStructure.h"
#include "DeclaredSizes.h"
#include "FileBytes.h"
#include "GifStructure.h"
#include "IconStructure.h"
#include "JpegStructure.h"
#include "PngStructure.h"
#include "TgaStructure.h"
#include "TiffStructure.h"
#include "XbmStructure.h"

namespace formats {

Refusal structuralProblem(const QByteArray &bytes, const QByteArray &format)
{
    QSize declared;
    return structuralProblem(bytes, format, declared);
}

Refusal structuralProblem(const QByteArray &bytes, const QByteArray &format, QSize &declared, TiffLayout *tiff)
{
    DeclaredSizes sizes;
    const Refusal problem = [&] {
        if (format == "gif")
            return gifProblem(FileBytes(bytes), sizes);
        if (format == "ico" || format == "cur")
            return iconProblem(FileBytes(bytes), sizes);
        if (format == "png")
            return pngProblem(FileBytes(bytes));
        if (format == "jpeg")
            return jpegProblem(FileBytes(bytes));
        if (format == "bmp")
            return bmpProblem(FileBytes(bytes), sizes);
        if (format == "xbm")
            return xbmProblem(bytes, sizes);
        if (format == "tga")
            return tgaProblem(FileBytes(bytes), sizes);
        if (format == "tiff") {
            TiffLayout layout;
            const Refusal tiffRefusal = tiffProblem(bytes, sizes, layout);
            // Copied out even when the walk refuses the file, so the returned refusal has to be
            // looked at first.
            if (tiff)
                *tiff = layout;
            return tiffRefusal;
        }
        return Refusal();
    }();
    // Reached on refusal too: the lambda keeps each branch's return from skipping this.
    declared = sizes.largest();
    return problem;
}

} // namespace formats
