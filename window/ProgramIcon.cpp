#include "ProgramIcon.h"

#include <QImageReader>
#include <QPixmap>

namespace window {

// Read as the PNG it is, by Qt's own PNG reader: a reader left to guess
// would first load every image plugin, which the window's first frame
// would wait for.
QIcon programIcon()
{
    QImageReader reader(QStringLiteral(":/kelvane-bitmap.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

} // namespace window
