#include "ViewBand.h"

#include <algorithm>

namespace drawing {

namespace {

// What a band's pixels start as when a background is to go beside the
// picture: a word that is no colour, so that the render writes over every
// pixel it sets and leaves it on those it does not.
constexpr std::uint32_t Unwritten = 0x01000000;

static_assert(Unwritten != raster::Transparent && !raster::isColour(Unwritten));

} // namespace

void drawViewBand(const TurnedPicture &picture, raster::Colour *band, QSize view, int top, int bottom,
                  std::uint32_t background)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, view.height());
    if (top >= bottom || view.width() <= 0)
        return;
    const std::int64_t width = view.width();
    // The band seen as the view's rows: the render writes only rows top to
    // bottom - 1, which are the band's.
    const raster::RasterPixels rows{band - std::int64_t(top) * width, width, view.height()};
    const bool plain = background == raster::Black;
    picture.drawStrip(rows, top, bottom, plain ? raster::Black : Unwritten);
    if (plain)
        return;
    // Beside the first and last pixel written on each row the background;
    // the render's holes between them black, as the render left them.
    for (int y = 0; y < bottom - top; ++y) {
        raster::Colour *line = band + std::int64_t(y) * width;
        raster::Colour *end = line + width;
        raster::Colour *first = std::find_if(line, end, [](raster::Colour pixel) { return pixel != Unwritten; });
        if (first == end) {
            std::fill(line, end, background);
            continue;
        }
        raster::Colour *last = end;
        while (*(last - 1) == Unwritten)
            --last;
        std::fill(line, first, background);
        std::fill(last, end, background);
        std::replace(first, last, Unwritten, raster::Black);
    }
}

} // namespace drawing
