#include "MagnifiedImage.h"

#include <cstring>

namespace platform {

QImage magnifiedImage(const raster::Raster &raster, int magnification, const QRect &part)
{
    QImage image(part.size(), QImage::Format_RGB32);
    const std::size_t rowBytes = std::size_t(part.width()) * sizeof(QRgb);
    int madeFrom = -1;
    for (int shownY = part.top(); shownY <= part.bottom(); ++shownY) {
        const int y = shownY / magnification;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(shownY - part.top()));
        // The rows of one block are alike: each after the first is a copy.
        if (y == madeFrom) {
            std::memcpy(line, image.constScanLine(shownY - part.top() - 1), rowBytes);
            continue;
        }
        madeFrom = y;
        const raster::Colour *row = raster.row(y);
        for (int shownX = part.left(); shownX <= part.right(); ++shownX) {
            const raster::Colour colour = row[shownX / magnification];
            line[shownX - part.left()] = qRgb(raster::redOf(colour), raster::greenOf(colour), raster::blueOf(colour));
        }
    }
    return image;
}

} // namespace platform
