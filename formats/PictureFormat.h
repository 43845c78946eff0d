#pragma once

#include <QByteArray>

namespace formats {

// The format of the picture file in `bytes`, by its content: QImageReader's
// name for it ("png", "tga", ...), or empty when no reader of Qt's takes
// it. Where Qt's content check takes a file for an ICO or CUR whose
// structure walk (PictureStructure.h) refuses it, or for no format at all,
// and it is a whole TGA Qt's reader takes (as a TGA 2.0 file, asTga2()),
// it is a TGA: a true-colour TGA without an image ID begins as a CUR
// directory with no images does, and Qt's check knows only TGA 2.0 files.
QByteArray pictureFormat(const QByteArray &bytes);

} // namespace formats
