#pragma once

#include "drawing/ViewState.h"
#include "raster/Raster.h"

#include <QSize>
#include <QTransform>

#include <cstddef>
#include <cstdint>

namespace window {
class MainWindow;
}

namespace bench {

// Whether what the view shows equals the render drawn on one thread, the
// route Render takes for a small picture: the whole view cleared and drawn
// by one strip, from the window's state after its last render.
bool matchesOneThreadRender(const window::MainWindow &window);

// `view` with every pixel inverted that the outline's four lines touch at
// `state`'s angle: what drawing the outline in invert mode over `view`
// leaves, worked out apart from the window from drawing::outlineEdges() and
// the raster's rule for lines. `state` needs only its angle and half sizes.
raster::Raster withOutlineInverted(raster::Raster view, drawing::ViewState state);

// Where a peer's nearest-neighbour turn reads a destination pixel: at the
// pixel's centre (Qt, pixman) or at its whole coordinates, rounded to the
// nearest source pixel (OpenCV's warpAffine).
enum class Sampling { PixelCentres, WholeCoordinates };

// Pixels of a turned picture, 32-bit words whose low 24 bits are a colour
// in any one order of the source's.
struct TurnedPixels
{
    const std::uint32_t *words = nullptr;
    QSize size;
    // Words from one row to the next.
    std::ptrdiff_t stride = 0;
};

// Whether `turned` is `source` turned by `toSource` (destination to source
// pixels), nearest neighbour, on zero outside: every destination pixel that
// reads a source pixel at least one pixel from the source's edge holds its
// colour or that of one of its eight neighbours (peers step in fixed point
// and round exact halves their own ways), and every one that reads at least
// one pixel outside holds zero, but for one in a thousand. Pixels nearer
// the edge are not checked.
bool agreesWithNearestTurn(TurnedPixels turned, TurnedPixels source, const QTransform &toSource, Sampling sampling);

} // namespace bench
