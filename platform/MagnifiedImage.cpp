#include "MagnifiedImage.h"

#include "raster/ImageConversion.h"

#include <algorithm>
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
        // Each pixel converted once and written across its block: the
        // blocks cut by the part's edges one by one, the whole ones between
        // them in a loop of their own.
        const raster::Colour *row = raster.row(y);
        QRgb *shown = line;
        const int end = part.right() + 1;
        int x = part.left() / magnification;
        const int firstWhole = (part.left() + magnification - 1) / magnification;
        const int endOfWhole = std::max(firstWhole, end / magnification);
        if (x < firstWhole)
            shown = std::fill_n(shown, std::min(firstWhole * magnification, end) - part.left(), raster::toQRgb(row[x]));
        x = firstWhole;
        if (magnification == 2) {
            for (; x < endOfWhole; ++x) {
                const QRgb colour = raster::toQRgb(row[x]);
                shown[0] = colour;
                shown[1] = colour;
                shown += 2;
            }
        } else {
            for (; x < endOfWhole; ++x)
                shown = std::fill_n(shown, magnification, raster::toQRgb(row[x]));
        }
        if (const int left = int(line + part.width() - shown); left > 0)
            std::fill_n(shown, left, raster::toQRgb(row[x]));
    }
    return image;
}

} // namespace platform
