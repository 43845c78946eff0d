#pragma once

#include <QByteArray>
#include <QImage>

namespace hostile {

// Files in the formats whose Qt readers need checks of the program's own:
// TGA, and EXIF orientation in PNG and WebP.

// A TGA of 8 x 16 true-colour pixels (24 bits, bottom-up), each the
// picture's colour at (x, y), with an image ID of `idLength` bytes, only
// `pixelsHeld` of its pixels and, when `footer`, a TGA 2.0 footer.
QByteArray trueColourTga(const QImage &picture, int idLength, int pixelsHeld, bool footer);

// `png` with an eXIf chunk after its header whose one entry is the
// orientation `tag` (see withExifOrientation()).
QByteArray withPngExifOrientation(const QByteArray &png, int tag);

// `webp` (a simple lossless or lossy WebP) made an extended one with an
// EXIF chunk whose one entry is the orientation `tag`.
QByteArray withWebpExifOrientation(const QByteArray &webp, int tag);

} // namespace hostile
