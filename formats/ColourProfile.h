#pragma once

#include <QByteArray>
#include <QColorTransform>
#include <QImage>

namespace formats {

// How to bring the colours of `decoded`, just read from the picture file
// `file` in `format` (QImageReader's name for it), to sRGB: by the ICC
// profile embedded in a JPEG, TIFF or WebP, or in a PNG's iCCP chunk, as
// Qt's readers parse it (RGB and greyscale profiles of matrices and tone
// curves).
//
// The identity transform (isIdentity()) when there is nothing to convert,
// so that the picture's pixels stay exactly as decoded: no profile; a
// profile Qt cannot use (damaged, or for CMYK, Lab or any other colour
// space, or made of lookup tables only), which is ignored; an sRGB profile;
// any other format; and a PNG's gAMA, cHRM and sRGB chunks, which stay
// ignored (many PNGs carry a nominal gamma their pixels were never meant
// by).
QColorTransform transformToSrgb(const QImage &decoded, const QByteArray &file, const QByteArray &format);

// The same for a profile read from the file by other means (a TIFF's
// ICCProfile tag, where libtiff decodes the picture): the identity for an
// empty profile, one Qt cannot use, or sRGB's.
QColorTransform profileTransformToSrgb(const QByteArray &iccProfile);

} // namespace formats
