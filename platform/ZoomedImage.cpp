#include "ZoomedImage.h"

#include <vector>

namespace platform {

namespace {

// Sums of a row of shown pixels' blocks, channel by channel.
struct BlockSums
{
    std::uint64_t red = 0;
    std::uint64_t green = 0;
    std::uint64_t blue = 0;

    void add(Colour colour)
    {
        red += colour & 0xFF;
        green += (colour >> 8) & 0xFF;
        blue += (colour >> 16) & 0xFF;
    }

    // The mean, rounded to the nearest value, as 0x00BBGGRR.
    Colour mean(std::uint64_t count) const
    {
        const auto channel = [count](std::uint64_t sum) { return Colour((sum + count / 2) / count); };
        return channel(red) | channel(green) << 8 | channel(blue) << 16;
    }
};

// Qt's RGB32 pixel, 0xFFRRGGBB, of a colour 0x00BBGGRR.
QRgb rgbOf(Colour colour)
{
    return qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

} // namespace

QImage zoomedImage(const Raster &raster, const InvertedPixels &inverted, QSize shownSize, const QRect &part)
{
    const ZoomAxis across{raster.width(), shownSize.width()};
    const ZoomAxis down{raster.height(), shownSize.height()};
    QImage image(part.size(), QImage::Format_RGB32);

    // Which shown pixels of the part cover an inverted pixel.
    std::vector<bool> holdsInverted(std::size_t(part.width()) * std::size_t(part.height()), false);
    inverted.forEach([&](QPoint p) {
        const QPoint shown(across.shownAt(p.x()), down.shownAt(p.y()));
        if (part.contains(shown))
            holdsInverted[std::size_t(shown.y() - part.top()) * std::size_t(part.width()) +
                          std::size_t(shown.x() - part.left())] = true;
    });

    std::vector<BlockSums> sums(std::size_t(part.width()));
    for (int shownY = part.top(); shownY <= part.bottom(); ++shownY) {
        std::fill(sums.begin(), sums.end(), BlockSums{});
        const int firstRow = down.blockStart(shownY);
        const int endRow = down.blockStart(shownY + 1);
        const int firstColumn = across.blockStart(part.left());
        const std::size_t holdsRow = std::size_t(shownY - part.top()) * std::size_t(part.width());
        for (int y = firstRow; y < endRow; ++y) {
            const Colour *row = raster.row(y);
            int shownX = part.left();
            int blockEnd = across.blockStart(shownX + 1);
            for (int x = firstColumn; shownX <= part.right(); ++x) {
                if (x == blockEnd) {
                    ++shownX;
                    if (shownX > part.right())
                        break;
                    blockEnd = across.blockStart(shownX + 1);
                }
                const bool restore = holdsInverted[holdsRow + std::size_t(shownX - part.left())] &&
                                     inverted.contains(x, y);
                sums[std::size_t(shownX - part.left())].add(restore ? platform::inverted(row[x]) : row[x]);
            }
        }
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(shownY - part.top()));
        for (int shownX = part.left(); shownX <= part.right(); ++shownX) {
            const std::size_t i = std::size_t(shownX - part.left());
            const std::uint64_t count = std::uint64_t(endRow - firstRow) *
                                        std::uint64_t(across.blockStart(shownX + 1) - across.blockStart(shownX));
            const Colour mean = sums[i].mean(count);
            line[i] = rgbOf(holdsInverted[holdsRow + i] ? platform::inverted(mean) : mean);
        }
    }
    return image;
}

} // namespace platform
