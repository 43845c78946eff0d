#include "ScaledDownImage.h"

#include "ZoomedImage.h"
#include "raster/ImageConversion.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Each channel's sum over a block, and what its inverted pixels change in
// it, so that they count as they were before the line (as zoomedImage()
// counts them).
struct BlockSums
{
    std::uint64_t red = 0;
    std::uint64_t green = 0;
    std::uint64_t blue = 0;
    bool holdsInverted = false;

    void countInverted(raster::Colour counted)
    {
        // v becomes 255 - v; unsigned arithmetic wraps back to the sum.
        red += 255 - 2 * std::uint64_t(raster::redOf(counted));
        green += 255 - 2 * std::uint64_t(raster::greenOf(counted));
        blue += 255 - 2 * std::uint64_t(raster::blueOf(counted));
        holdsInverted = true;
    }

    // The pixels [firstColumn, endColumn) of each row [firstRow, endRow).
    void add(const raster::Raster &raster, int firstColumn, int endColumn, int firstRow, int endRow)
    {
        for (int y = firstRow; y < endRow; ++y) {
            // A block's row is no wider than a raster: its sums fit 32 bits.
            std::uint32_t rowRed = 0;
            std::uint32_t rowGreen = 0;
            std::uint32_t rowBlue = 0;
            const raster::Colour *row = raster.row(y);
            for (int x = firstColumn; x < endColumn; ++x) {
                const raster::Colour c = row[x];
                rowRed += c & 0xFF;
                rowGreen += (c >> 8) & 0xFF;
                rowBlue += (c >> 16) & 0xFF;
            }
            red += rowRed;
            green += rowGreen;
            blue += rowBlue;
        }
    }

    // The block's mean of `count` pixels, rounded to the nearest value, as
    // zoomedImage() shows it.
    QRgb shown(std::uint64_t count) const
    {
        const auto mean = [count](std::uint64_t sum) { return raster::Colour((sum + count / 2) / count); };
        const raster::Colour colour = mean(red) | mean(green) << 8 | mean(blue) << 16;
        return raster::toQRgb(holdsInverted ? raster::inverted(colour) : colour);
    }
};

} // namespace

bool ScaledDownImage::holds(const raster::Raster &raster, QSize shownSize) const
{
    return !m_image.isNull() && m_image.size() == shownSize && m_rasterSize == QSize(raster.width(), raster.height());
}

const QImage &ScaledDownImage::image(const raster::Raster &raster, const InvertedPixels &inverted, QSize shownSize)
{
    if (!holds(raster, shownSize)) {
        m_image = zoomedImage(raster, inverted, shownSize, QRect(QPoint(0, 0), shownSize));
        m_rasterSize = QSize(raster.width(), raster.height());
    }
    return m_image;
}

QRect ScaledDownImage::update(const DeviceContextChanges &changes, const raster::Raster &raster,
                              const InvertedPixels &inverted, QSize shownSize)
{
    const QRect area = changes.area & raster.rect();
    if (area.isEmpty() || shownSize.isEmpty())
        return {};
    if (!holds(raster, shownSize)) {
        clear();
        const ZoomAxis across{raster.width(), shownSize.width()};
        const ZoomAxis down{raster.height(), shownSize.height()};
        return QRect(QPoint(across.shownAt(area.left()), down.shownAt(area.top())),
                     QPoint(across.shownAt(area.right()), down.shownAt(area.bottom())));
    }
    if (changes.pixelsListed)
        return updatePixels(changes.pixels, raster, inverted);
    const ZoomAxis across{raster.width(), shownSize.width()};
    const ZoomAxis down{raster.height(), shownSize.height()};
    const QRect shownArea(QPoint(across.shownAt(area.left()), down.shownAt(area.top())),
                          QPoint(across.shownAt(area.right()), down.shownAt(area.bottom())));
    updateArea(shownArea, raster, inverted);
    return shownArea;
}

void ScaledDownImage::updateArea(const QRect &shownArea, const raster::Raster &raster, const InvertedPixels &inverted)
{
    if (shownArea == m_image.rect()) {
        m_image = zoomedImage(raster, inverted, m_image.size(), shownArea);
        return;
    }
    const QImage part = zoomedImage(raster, inverted, m_image.size(), shownArea);
    const std::size_t rowBytes = std::size_t(shownArea.width()) * sizeof(QRgb);
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(m_image.scanLine(shownArea.top() + y) + std::size_t(shownArea.left()) * sizeof(QRgb),
                    part.constScanLine(y), rowBytes);
}

QRect ScaledDownImage::updatePixels(const std::vector<QPoint> &changedPixels, const raster::Raster &raster,
                                    const InvertedPixels &inverted)
{
    const int shownWidth = m_image.width();
    const ZoomAxis across{raster.width(), shownWidth};
    const ZoomAxis down{raster.height(), m_image.height()};
    const std::size_t shownCount = std::size_t(shownWidth) * std::size_t(m_image.height());
    if (m_placeInList.size() != shownCount)
        m_placeInList.assign(shownCount, -1);
    const auto placeOf = [&](QPoint shown) -> std::int32_t & {
        return m_placeInList[std::size_t(shown.y()) * std::size_t(shownWidth) + std::size_t(shown.x())];
    };

    // The shown pixels to work out, each once. Neighbouring pixels of a line
    // mostly lie in one block.
    std::vector<QPoint> shownPixels;
    QRect worked;
    QPoint last(-1, -1);
    for (const QPoint p : changedPixels) {
        const QPoint shown(across.shownAt(p.x()), down.shownAt(p.y()));
        if (shown == last)
            continue;
        last = shown;
        std::int32_t &place = placeOf(shown);
        if (place >= 0)
            continue;
        place = std::int32_t(shownPixels.size());
        shownPixels.push_back(shown);
        worked |= QRect(shown, QSize(1, 1));
    }

    std::vector<BlockSums> sums(shownPixels.size());
    inverted.forEach([&](QPoint p) {
        const std::int32_t place = placeOf(QPoint(across.shownAt(p.x()), down.shownAt(p.y())));
        if (place >= 0)
            sums[std::size_t(place)].countInverted(raster.pixel(p.x(), p.y()));
    });

    for (std::size_t i = 0; i < shownPixels.size(); ++i) {
        const QPoint shown = shownPixels[i];
        placeOf(shown) = -1;
        const int firstColumn = across.blockStart(shown.x());
        const int endColumn = across.blockStart(shown.x() + 1);
        const int firstRow = down.blockStart(shown.y());
        const int endRow = down.blockStart(shown.y() + 1);
        BlockSums &block = sums[i];
        block.add(raster, firstColumn, endColumn, firstRow, endRow);
        const std::uint64_t count = std::uint64_t(endRow - firstRow) * std::uint64_t(endColumn - firstColumn);
        reinterpret_cast<QRgb *>(m_image.scanLine(shown.y()))[shown.x()] = block.shown(count);
    }
    return worked;
}

} // namespace platform
