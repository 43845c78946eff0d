#pragma once

#include <QByteArray>

namespace formats {

// The format of the picture file in `bytes`, by its content: QImageReader's
// name for it ("png", "tga", ...), or empty when no reader of Qt's takes
// it. Where Qt's content check takes a file for an ICO or CUR whose
// structure walk (PictureStructure.h) refuses it, or for no format at all,
// and its TGA header holds together or Qt's reader takes it whole (as a
// TGA 2.0 file, asTga2()), it is a TGA: a true-colour TGA without an image
// ID begins as a CUR directory with no images does, and Qt's check knows
// only TGA 2.0 files. A damaged TGA is so refused in a TGA's words.
QByteArray pictureFormat(const QByteArray &bytes);

} // namespace formats
