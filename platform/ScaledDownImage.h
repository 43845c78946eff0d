#pragma once

#include "DeviceContext.h"
#include "InvertedPixels.h"
#include "raster/Raster.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <vector>

namespace platform {

// What a picture box shows scaled down: zoomedImage() of its whole client
// area (see ZoomedImage.h), kept between repaints and brought up to date
// only where the box's pixels changed. An outline drawn on a large view
// then costs the blocks of the shown pixels its lines cross, not the view.
class ScaledDownImage
{
public:
    // The image of `raster` at `shownSize`, worked out whole unless held.
    // Callers clip: shownSize is at least 1 x 1 and no larger than the raster.
    const QImage &image(const raster::Raster &raster, const InvertedPixels &inverted, QSize shownSize);

    // Takes `changes` of `raster` into the image held for `shownSize`, so
    // that it is again exactly zoomedImage() of the whole raster; without
    // one, nothing is worked out until image() is asked for. Returns the
    // shown pixels the changes lie in: for lines, the tiles of the shown
    // image that hold them, so that an outline across the whole view is
    // repainted where it runs and not over its bounding rectangle.
    QRegion update(const DeviceContextChanges &changes, const raster::Raster &raster, const InvertedPixels &inverted,
                 QSize shownSize);

    // Lets the image go: the next image() works it out whole.
    void clear() { m_image = QImage(); }

private:
    bool holds(const raster::Raster &raster, QSize shownSize) const;
    // Works out again the shown pixels that the listed changes lie in;
    // returns the tiles that hold them. Inversions only count what they
    // put in or took out; other changes have each block summed again.
    QRegion updatePixels(const DeviceContextChanges &changes, const raster::Raster &raster,
                       const InvertedPixels &inverted);
    // Works out again the shown pixels in `shownArea`.
    void updateArea(const QRect &shownArea, const raster::Raster &raster, const InvertedPixels &inverted);
    // The tiles of the shown image that hold `shownPixels`, each row of
    // tiles as few rectangles as it takes.
    QRegion tilesHolding(const std::vector<QPoint> &shownPixels) const;
    // Counts again the inverted pixels in the blocks of `shownArea`.
    void findInvertedWithin(const QRect &shownArea, const InvertedPixels &inverted);
    std::size_t indexOf(QPoint shown) const
    {
        return std::size_t(shown.y()) * std::size_t(m_image.width()) + std::size_t(shown.x());
    }
    // The shown pixel that covers the raster's pixel at `p`: two lookups,
    // where ZoomAxis::shownAt() divides.
    QPoint shownAt(QPoint p) const { return QPoint(m_shownColumn[std::size_t(p.x())], m_shownRow[std::size_t(p.y())]); }

    QImage m_image;
    // The raster size the image was worked out for.
    QSize m_rasterSize;
    // The shown column of each of the raster's columns, and the shown row of
    // each of its rows.
    std::vector<int> m_shownColumn;
    std::vector<int> m_shownRow;
    // For each shown pixel, how many inverted pixels its block holds: while
    // any, the image shows the inverse of the block's mean (see
    // zoomedImage()), and inverting a pixel of it again only flips what is
    // shown if the count comes to or leaves zero.
    std::vector<std::uint32_t> m_invertedInBlock;
    // For each shown pixel, its place in the list of those being worked out,
    // or -1: all -1 between updates.
    std::vector<std::int32_t> m_placeInList;
};

} // namespace platform
