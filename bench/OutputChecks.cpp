/*
 * Works out what a picture should look like and holds it against pixels already drawn, so that a
 * benchmark can reject wrong output. The window's render is redrawn and must match exactly, the
 * outline's expected view is returned for the caller to compare, and a peer's turn is judged pixel
 * by pixel with some tolerance. The functions share no state and leave the window and the peers'
 * pixels as they were.
 */
#include "OutputChecks.h"

#include "drawing/OutlineEdges.h"
#include "drawing/TurnGeometry.h"
#include "drawing/TurnedPicture.h"
#include "platform/PictureBox.h"
#include "raster/PixelRounding.h"
#include "raster/RasterLine.h"
#include "window/MainWindow.h"

#include <QPointF>

#include <cmath>

namespace bench {

bool matchesOneThreadRender(const window::MainWindow &window)
{
    const platform::PictureBox &viewBox = window.controls().view;
    const raster::Raster &shown = window.controls().sourceBox.shown().raster();
    const raster::Raster &view = viewBox.shown().raster();
    // Filled with an unlikely colour, so that a pixel the strip fails to write shows up as a
    // difference.
    raster::Raster expected(view.width(), view.height(), 0x00ABCDEF);
    const drawing::TurnedPicture picture(window.state(), drawing::sourcePixelsOf(shown),
                                         QSize(view.width(), view.height()));
    picture.drawStrip({expected.data(), expected.width(), expected.height()}, 0, expected.height(),
                      viewBox.BackColor());
    return expected == view;
}

raster::Raster withOutlineInverted(raster::Raster view, drawing::ViewState state)
{
    // Must come before outlineEdges(), which reads the geometry that this works out in the local
    // copy of the state.
    drawing::computeTurnGeometry(state, QSize(view.width(), view.height()));
    const auto pixel = [](float x, float y) {
        return QPoint(int(raster::roundToPixel(x)), int(raster::roundToPixel(y)));
    };
    // Inverts in place, so a pixel that two edges both visit is inverted twice and ends as it
    // began.
    for (const drawing::OutlineEdge &edge : drawing::outlineEdges(state))
        raster::forEachLinePixel(pixel(edge.fromX, edge.fromY), pixel(edge.toX, edge.toY), view.rect(),
                                 [&](int x, int y) { view.setPixel(x, y, raster::inverted(view.pixel(x, y))); });
    return view;
}

bool agreesWithNearestTurn(TurnedPixels turned, TurnedPixels source, const QTransform &toSource, Sampling sampling)
{
    constexpr std::uint32_t ColourBits = 0x00FFFFFF;
    const double offset = sampling == Sampling::PixelCentres ? 0.5 : 0.0;
    const auto read = [&](double v) { return sampling == Sampling::PixelCentres ? std::floor(v) : std::round(v); };
    const QSize area = source.size;
    std::int64_t checked = 0;
    std::int64_t wrong = 0;
    for (int y = 0; y < turned.size.height(); ++y)
        for (int x = 0; x < turned.size.width(); ++x) {
            const QPointF at = toSource.map(QPointF(x + offset, y + offset));
            const double sx = read(at.x());
            const double sy = read(at.y());
            // Keeps the 3 x 3 search below within the source, which has no bounds checks of its
            // own. For a width of 100, columns 1 to 98 are inside, -2 and 101 are outside, and -1,
            // 0, 99 and 100 are skipped.
            const bool inside = sx >= 1 && sy >= 1 && sx < area.width() - 1 && sy < area.height() - 1;
            const bool outside = sx < -1 || sy < -1 || sx >= area.width() + 1 || sy >= area.height() + 1;
            if (!inside && !outside)
                continue;
            ++checked;
            // The top byte is masked off because it may differ between pixels of equal colour.
            const std::uint32_t word = turned.words[y * turned.stride + x] & ColourBits;
            bool agrees = word == 0;
            if (inside) {
                agrees = false;
                for (int dy = -1; dy <= 1 && !agrees; ++dy)
                    for (int dx = -1; dx <= 1 && !agrees; ++dx)
                        agrees = word == (source.words[(std::ptrdiff_t(sy) + dy) * source.stride +
                                                       std::ptrdiff_t(sx) + dx] &
                                          ColourBits);
            }
            if (!agrees)
                ++wrong;
        }
    // With 640000 pixels checked, 640 may be wrong; with fewer than 1000, none. Having nothing to
    // check counts as failure.
    return checked > 0 && wrong * 1000 <= checked;
}

} // namespace bench
