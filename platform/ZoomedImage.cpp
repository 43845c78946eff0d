#include "ZoomedImage.h"

#include "raster/ImageConversion.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The sums of each channel down a block's rows, one per column of pixels:
// a block is no taller than the largest view (about 23,200 rows), whose
// rows of 255 stay well within 32 bits.
struct ColumnSums
{
    explicit ColumnSums(int columns)
        : red(std::size_t(columns))
        , green(std::size_t(columns))
        , blue(std::size_t(columns))
    {
    }

    void clear()
    {
        std::fill(red.begin(), red.end(), 0);
        std::fill(green.begin(), green.end(), 0);
        std::fill(blue.begin(), blue.end(), 0);
    }

    // Adds a row of pixels, one to each column: a loop the compiler vectorises.
    void add(const raster::Colour *row)
    {
        const std::size_t columns = red.size();
        for (std::size_t i = 0; i < columns; ++i) {
            const raster::Colour c = row[i];
            red[i] += c & 0xFF;
            green[i] += (c >> 8) & 0xFF;
            blue[i] += (c >> 16) & 0xFF;
        }
    }

    // Counts the inverse of `counted` in column `i` instead of itself: each
    // channel v becomes 255 - v. Unsigned arithmetic wraps back to the sum.
    void countInverted(std::size_t i, raster::Colour counted)
    {
        red[i] += 255 - 2 * (counted & 0xFF);
        green[i] += 255 - 2 * ((counted >> 8) & 0xFF);
        blue[i] += 255 - 2 * ((counted >> 16) & 0xFF);
    }

    // The mean of columns [first, end) over `rows` rows, rounded to the
    // nearest value, as 0x00BBGGRR.
    raster::Colour mean(std::size_t first, std::size_t end, std::uint64_t rows) const
    {
        const std::uint64_t count = rows * (end - first);
        const auto channel = [&](const std::vector<std::uint32_t> &sums) {
            std::uint64_t sum = count / 2;
            for (std::size_t i = first; i < end; ++i)
                sum += sums[i];
            return raster::Colour(sum / count);
        };
        return channel(red) | channel(green) << 8 | channel(blue) << 16;
    }

    std::vector<std::uint32_t> red;
    std::vector<std::uint32_t> green;
    std::vector<std::uint32_t> blue;
};

} // namespace

QImage zoomedImage(const raster::Raster &raster, const InvertedPixels &inverted, QSize shownSize, const QRect &part)
{
    const ZoomAxis across{raster.width(), shownSize.width()};
    const ZoomAxis down{raster.height(), shownSize.height()};
    QImage image(part.size(), QImage::Format_RGB32);
    const int firstColumn = across.blockStart(part.left());
    const int endColumn = across.blockStart(part.right() + 1);

    // The inverted pixels under the part, by the shown row they lie in, and
    // which shown pixels cover one.
    std::vector<std::vector<QPoint>> invertedInRow(std::size_t(part.height()));
    std::vector<bool> holdsInverted(std::size_t(part.width()) * std::size_t(part.height()), false);
    inverted.forEach([&](QPoint p) {
        const QPoint shown(across.shownAt(p.x()), down.shownAt(p.y()));
        if (!part.contains(shown))
            return;
        invertedInRow[std::size_t(shown.y() - part.top())].push_back(p);
        holdsInverted[std::size_t(shown.y() - part.top()) * std::size_t(part.width()) +
                      std::size_t(shown.x() - part.left())] = true;
    });

    // Where each shown column's block starts, from the part's first column.
    std::vector<std::size_t> blockStarts(std::size_t(part.width()) + 1);
    for (int shownX = part.left(); shownX <= part.right() + 1; ++shownX)
        blockStarts[std::size_t(shownX - part.left())] = std::size_t(across.blockStart(shownX) - firstColumn);

    ColumnSums sums(endColumn - firstColumn);
    for (int shownY = part.top(); shownY <= part.bottom(); ++shownY) {
        const std::size_t partRow = std::size_t(shownY - part.top());
        const int firstRow = down.blockStart(shownY);
        const int endRow = down.blockStart(shownY + 1);
        sums.clear();
        for (int y = firstRow; y < endRow; ++y)
            sums.add(raster.row(y) + firstColumn);
        // The inverted pixels are counted as they were before the line.
        for (const QPoint p : invertedInRow[partRow])
            sums.countInverted(std::size_t(p.x() - firstColumn), raster.pixel(p.x(), p.y()));

        auto *line = reinterpret_cast<QRgb *>(image.scanLine(int(partRow)));
        for (int shownX = part.left(); shownX <= part.right(); ++shownX) {
            const std::size_t i = std::size_t(shownX - part.left());
            const raster::Colour mean = sums.mean(blockStarts[i], blockStarts[i + 1], std::uint64_t(endRow - firstRow));
            line[i] = raster::toQRgb(holdsInverted[partRow * std::size_t(part.width()) + i] ? raster::inverted(mean) : mean);
        }
    }
    return image;
}

} // namespace platform
