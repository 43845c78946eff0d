#pragma once

#include "InvertedPixels.h"
#include "raster/Raster.h"

#include <QImage>
#include <QRect>
#include <QSize>

namespace platform {

// How `length` pixels are shown in `shownLength` (1 to `length`) pixels:
// shown pixel X covers the pixels from blockStart(X) up to but not including
// blockStart(X + 1). The blocks cover every pixel exactly once, in order.
struct ZoomAxis
{
    int length = 0;
    int shownLength = 0;

    // The shown pixel that covers pixel `x`.
    int shownAt(int x) const { return int(std::int64_t(x) * shownLength / length); }
    int blockStart(int shownX) const
    {
        return int((std::int64_t(shownX) * length + shownLength - 1) / shownLength);
    }
};

// The shown pixels that cover `area` of a client area `size` shown at
// `shownSize` (not empty).
inline QRect shownArea(const QRect &area, QSize size, QSize shownSize)
{
    const ZoomAxis across{size.width(), shownSize.width()};
    const ZoomAxis down{size.height(), shownSize.height()};
    return QRect(QPoint(across.shownAt(area.left()), down.shownAt(area.top())),
                 QPoint(across.shownAt(area.right()), down.shownAt(area.bottom())));
}

// The `part` of `raster` shown scaled down to `shownSize`, as an opaque
// QImage::Format_RGB32 image of part's size. Each shown pixel is the mean of
// the block of pixels it covers, except that a block holding any of
// `inverted` shows the inverse of the block's mean with those pixels
// restored: an inverted line stays a line of full contrast however far the
// picture is scaled down, where a mean would fade it and sampling would drop
// most of it. Callers clip: `part` lies inside shownSize, which is no larger
// than the raster and at least 1 x 1.
QImage zoomedImage(const raster::Raster &raster, const InvertedPixels &inverted, QSize shownSize, const QRect &part);

} // namespace platform
