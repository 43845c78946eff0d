#pragma once

#include <QByteArray>

namespace formats {

// The format of the picture file in `bytes`, by its content: QImageReader's
// name for it ("png", "tga", ...), or empty when no reader of Qt's takes
// it. Where Qt's content checks take a file for one format whose structure
// walk (PictureStructure.h) refuses it, and another format's walk and
// reader accept it, the other is chosen: a true-colour TGA without an image ID begins as
// a CUR directory with no images does.
QByteArray pictureFormat(const QByteArray &bytes);

} // namespace formats
