#include "Gdi.h"

namespace platform {

bool BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            std::uint32_t rasterOperation)
{
    if (rasterOperation != SRCCOPY)
        return false;
    const QRect sourceArea(sourceX, sourceY, width, height);
    // The part that actually moves, in destination coordinates, is what changed.
    const QPoint shift = QPoint(x, y) - sourceArea.topLeft();
    const QRect changed = (sourceArea & source->raster().rect()).translated(shift) & destination->raster().rect();
    if (changed.isEmpty())
        return true;
    destination->raster().copyFrom(source->raster(), sourceArea, QPoint(x, y));
    destination->markChanged(changed);
    return true;
}

} // namespace platform
