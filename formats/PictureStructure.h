#pragma once

#include "Refusals.h"

#include <QByteArray>
#include <QSize>

namespace formats {

struct TiffLayout;

// Reads what a picture file's own structure declares, without decoding any
// pixels, for the formats whose decoders allocate more than the one size
// QImageReader::size() reports, or accept a file that ends early. Each
// format's walk has a file of its own: GifStructure.h (GIF),
// IconStructure.h (ICO and CUR), BmpStructure.h, PngStructure.h,
// JpegStructure.h, XbmStructure.h, TgaStructure.h and TiffStructure.h.
//
// Returns nothing when the file may be decoded, or why not: a declared size
// beyond the limits of DecodedPicture.h, or a file that ends early or is
// damaged. `format` is QImageReader's name for it ("gif",
// "ico", ...); other formats pass.
Refusal structuralProblem(const QByteArray &bytes, const QByteArray &format);
// The same, and `declared` is the largest size (by area) the walk met
// within the limits, or 0 x 0 when it met none (PNG and JPEG, whose size
// QImageReader reports, and the formats it does not walk); for a TIFF,
// `tiff` (when given) is the layout of its first directory.
//
// pictureFormat() chooses the format by the file's content.
Refusal structuralProblem(const QByteArray &bytes, const QByteArray &format, QSize &declared,
                          TiffLayout *tiff = nullptr);

} // namespace formats
