#include "ScaledDownImage.h"

#include "ZoomedImage.h"
#include "raster/ImageConversion.h"
#include "threads/EvenParts.h"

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
    std::uint32_t invertedCount = 0;

    void countInverted(raster::Colour counted)
    {
        // v becomes 255 - v; unsigned arithmetic wraps back to the sum.
        red += 255 - 2 * std::uint64_t(raster::redOf(counted));
        green += 255 - 2 * std::uint64_t(raster::greenOf(counted));
        blue += 255 - 2 * std::uint64_t(raster::blueOf(counted));
        ++invertedCount;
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
        return raster::toQRgb(invertedCount > 0 ? raster::inverted(colour) : colour);
    }
};

// zoomedImage() of the whole raster, worked out in bands of shown rows on
// the process's workers: a large view's first frame waits for it.
QImage zoomedWhole(const raster::Raster &raster, const InvertedPixels &inverted, QSize shownSize)
{
    const QRect whole(QPoint(0, 0), shownSize);
    constexpr std::int64_t PixelsWorthABand = std::int64_t(1) << 20;
    threads::WorkerPool &pool = threads::WorkerPool::shared();
    const int bands = threads::partsFor(pool, shownSize.height(), std::int64_t(raster.width()) * raster.height(),
                                        PixelsWorthABand);
    if (bands == 1)
        return zoomedImage(raster, inverted, shownSize, whole);
    QImage image(shownSize, QImage::Format_RGB32);
    uchar *bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const std::size_t rowBytes = std::size_t(shownSize.width()) * sizeof(QRgb);
    threads::runInEvenParts(pool, bands, shownSize.height(), [&](std::int64_t top, std::int64_t bottom) {
        const QImage part =
            zoomedImage(raster, inverted, shownSize, QRect(0, int(top), shownSize.width(), int(bottom - top)));
        for (int y = top; y < bottom; ++y)
            std::memcpy(bits + qsizetype(y) * bytesPerLine, part.constScanLine(y - top), rowBytes);
    });
    return image;
}

} // namespace

bool ScaledDownImage::holds(const raster::Raster &raster, QSize shownSize) const
{
    return !m_image.isNull() && m_image.size() == shownSize && m_rasterSize == QSize(raster.width(), raster.height());
}

const QImage &ScaledDownImage::image(const raster::Raster &raster, const InvertedPixels &inverted, QSize shownSize)
{
    if (!holds(raster, shownSize)) {
        m_image = zoomedWhole(raster, inverted, shownSize);
        m_rasterSize = QSize(raster.width(), raster.height());
        m_invertedInBlock.assign(std::size_t(shownSize.width()) * std::size_t(shownSize.height()), 0);
        const auto shownOfEach = [](std::vector<int> &shown, int length, int shownLength) {
            const ZoomAxis axis{length, shownLength};
            shown.resize(std::size_t(length));
            for (int x = 0; x < length; ++x)
                shown[std::size_t(x)] = axis.shownAt(x);
        };
        shownOfEach(m_shownColumn, raster.width(), shownSize.width());
        shownOfEach(m_shownRow, raster.height(), shownSize.height());
        findInvertedWithin(m_image.rect(), inverted);
    }
    return m_image;
}

QRegion ScaledDownImage::update(const DeviceContextChanges &changes, const raster::Raster &raster,
                              const InvertedPixels &inverted, QSize shownSize)
{
    const QRect area = changes.area & raster.rect();
    if (area.isEmpty() || shownSize.isEmpty())
        return {};
    const QRect shown = shownArea(area, raster.rect().size(), shownSize);
    if (!holds(raster, shownSize)) {
        clear();
        return shown;
    }
    if (changes.pixelsListed)
        return updatePixels(changes, raster, inverted);
    updateArea(shown, raster, inverted);
    return shown;
}

void ScaledDownImage::updateArea(const QRect &shownArea, const raster::Raster &raster, const InvertedPixels &inverted)
{
    findInvertedWithin(shownArea, inverted);
    if (shownArea == m_image.rect()) {
        m_image = zoomedWhole(raster, inverted, m_image.size());
        return;
    }
    const QImage part = zoomedImage(raster, inverted, m_image.size(), shownArea);
    const std::size_t rowBytes = std::size_t(shownArea.width()) * sizeof(QRgb);
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(m_image.scanLine(shownArea.top() + y) + std::size_t(shownArea.left()) * sizeof(QRgb),
                    part.constScanLine(y), rowBytes);
}

void ScaledDownImage::findInvertedWithin(const QRect &shownArea, const InvertedPixels &inverted)
{
    for (int y = shownArea.top(); y <= shownArea.bottom(); ++y)
        std::fill_n(m_invertedInBlock.begin() + std::ptrdiff_t(indexOf(QPoint(shownArea.left(), y))),
                    shownArea.width(), std::uint32_t(0));
    inverted.forEach([&](QPoint p) {
        const QPoint shown = shownAt(p);
        if (shownArea.contains(shown))
            ++m_invertedInBlock[indexOf(shown)];
    });
}

QRegion ScaledDownImage::updatePixels(const DeviceContextChanges &changes, const raster::Raster &raster,
                                    const InvertedPixels &inverted)
{
    if (m_placeInList.size() != m_invertedInBlock.size())
        m_placeInList.assign(m_invertedInBlock.size(), -1);

    // The shown pixels to work out, each once, with whether each was shown
    // inverted before. Neighbouring pixels of a line mostly lie in one block.
    std::vector<QPoint> shownPixels;
    std::vector<std::uint8_t> wasInverted;
    QPoint last(-1, -1);
    std::size_t lastIndex = 0;
    const bool counted = changes.onlyInversions && changes.inversionsAdded.size() == changes.pixels.size();
    for (std::size_t i = 0; i < changes.pixels.size(); ++i) {
        const QPoint shown = shownAt(changes.pixels[i]);
        if (shown != last) {
            last = shown;
            lastIndex = indexOf(shown);
            std::int32_t &place = m_placeInList[lastIndex];
            if (place < 0) {
                place = std::int32_t(shownPixels.size());
                shownPixels.push_back(shown);
                wasInverted.push_back(m_invertedInBlock[lastIndex] > 0);
            }
        }
        if (counted) {
            std::uint32_t &count = m_invertedInBlock[lastIndex];
            count = changes.inversionsAdded[i] ? count + 1 : count - 1;
        }
    }

    if (counted) {
        // The block's mean of its pixels as they were before any inverting
        // is what it was: only whether it is shown inverted may change.
        for (std::size_t i = 0; i < shownPixels.size(); ++i) {
            const std::size_t index = indexOf(shownPixels[i]);
            m_placeInList[index] = -1;
            if (bool(wasInverted[i]) != (m_invertedInBlock[index] > 0)) {
                QRgb &shown = reinterpret_cast<QRgb *>(m_image.bits())[index];
                shown = raster::toQRgb(raster::inverted(raster::fromQRgb(shown)));
            }
        }
        return tilesHolding(shownPixels);
    }

    std::vector<BlockSums> sums(shownPixels.size());
    inverted.forEach([&](QPoint p) {
        const std::int32_t place = m_placeInList[indexOf(shownAt(p))];
        if (place >= 0)
            sums[std::size_t(place)].countInverted(raster.pixel(p.x(), p.y()));
    });

    const ZoomAxis across{raster.width(), m_image.width()};
    const ZoomAxis down{raster.height(), m_image.height()};
    for (std::size_t i = 0; i < shownPixels.size(); ++i) {
        const std::size_t index = indexOf(shownPixels[i]);
        m_placeInList[index] = -1;
        BlockSums &block = sums[i];
        const QPoint at = shownPixels[i];
        const int firstColumn = across.blockStart(at.x());
        const int endColumn = across.blockStart(at.x() + 1);
        const int firstRow = down.blockStart(at.y());
        const int endRow = down.blockStart(at.y() + 1);
        block.add(raster, firstColumn, endColumn, firstRow, endRow);
        reinterpret_cast<QRgb *>(m_image.bits())[index] =
            block.shown(std::uint64_t(endRow - firstRow) * std::uint64_t(endColumn - firstColumn));
        m_invertedInBlock[index] = block.invertedCount;
    }
    return tilesHolding(shownPixels);
}

QRegion ScaledDownImage::tilesHolding(const std::vector<QPoint> &shownPixels) const
{
    // Small enough that an outline's tiles are a few times its own shown
    // pixels, large enough that a long one is some dozens of rectangles.
    constexpr int Tile = 16;
    const int columns = (m_image.width() + Tile - 1) / Tile;
    const int rows = (m_image.height() + Tile - 1) / Tile;
    std::vector<std::uint8_t> held(std::size_t(columns) * std::size_t(rows), 0);
    for (const QPoint shown : shownPixels)
        held[std::size_t(shown.y() / Tile) * std::size_t(columns) + std::size_t(shown.x() / Tile)] = 1;
    // Sorted by rows of tiles, and left to right in each, all of a row as
    // tall: the bands QRegion::setRects() takes.
    std::vector<QRect> rects;
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t *tiles = held.data() + std::size_t(row) * std::size_t(columns);
        for (int column = 0; column < columns;) {
            if (!tiles[column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && tiles[column])
                ++column;
            rects.push_back(QRect(first * Tile, row * Tile, (column - first) * Tile, Tile) & m_image.rect());
        }
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace platform
