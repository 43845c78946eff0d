#pragma once

#include "TurnedRow.h"
#include "ViewState.h"
#include "raster/Colour.h"
#include "raster/Raster.h"
#include "raster/RasterPixels.h"

#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>

namespace drawing {

// The pixels the render reads: what the source box shows, row after row.
struct SourcePixels
{
    const raster::Colour *pixels = nullptr;
    std::int64_t width = 0;
    std::int64_t height = 0;

    // What the source box's Point(x, y) gives, as a pixel word: outside the picture a
    // value that is not a colour, which SetPixel drops.
    raster::Colour colourAt(std::int64_t x, std::int64_t y) const
    {
        return std::uint64_t(x) < std::uint64_t(width) && std::uint64_t(y) < std::uint64_t(height)
                   ? pixels[y * width + x]
                   : ~raster::Colour(0);
    }
};

// The pixels of `shown`, the raster the source box shows, as the render
// reads them; none of an empty raster.
inline SourcePixels sourcePixelsOf(const raster::Raster &shown)
{
    return {shown.isEmpty() ? nullptr : shown.row(0), shown.width(), shown.height()};
}

// One source row of the render: where it turns to, and the rectangle its
// writes lie in (see turnedRowArea()).
struct TurnedSourceRow
{
    RowTurn turn;
    QRect area;
};

// Every write the render makes, in the order it makes them: source row after
// source row from the top, each from the left, each pixel at its turned
// place and then one row below. Made once per render from the view state
// (after computeTurnGeometry()) at the cost of a few sines and cosines: each
// source row's turn is worked out where it is drawn, so that the threads
// drawing the strips work them out between them. After that it is only
// read, so that several threads may draw from it at once.
class TurnedPicture
{
public:
    TurnedPicture(const ViewState &state, SourcePixels source, QSize view);

    // The source rows drawn, each of columns().to pixels.
    std::int64_t rowCount() const { return m_rowCount; }
    // Source row `sy`, from 0 to rowCount() - 1: the same values, to the
    // last bit, as the render's row loop makes, one row after another.
    TurnedSourceRow row(std::int64_t sy) const;
    Columns columns() const { return m_columns; }
    // The source pixels drawn, each twice.
    std::int64_t sourcePixels() const { return m_rowCount * m_columns.to; }

    // Fills view rows top to bottom - 1 with `clear` (unless none is given)
    // and then makes, in the render's order, every write that lands on those
    // rows, dropping those outside the view or of values that are not
    // colours, as SetPixel does. Touches no other pixel of `view`, which has
    // the size given to the constructor. Returns the number of pixels set.
    std::int64_t drawStrip(raster::RasterPixels view, int top, int bottom,
                           std::optional<raster::Colour> clear) const;

    // Sets every pixel of `view` to `colour` that lies beside the turned
    // picture: left of the first pixel the render writes on its row and
    // right of the last, and every pixel of a row it writes none on. The
    // pixels between, the turned picture's own (black ones and the render's
    // lone holes among them), are left as they are.
    void fillAround(raster::RasterPixels view, raster::Colour colour) const;

private:
    // The source rows whose writes may land on view rows top to bottom - 1:
    // a run, since each row's area moves the same way from row to row.
    Columns rowsOnViewRows(int top, int bottom) const;

    std::int64_t m_rowCount = 0;
    Columns m_columns{0, 0};
    SourcePixels m_source;
    // The row loop's values: its first offset, the row direction and the
    // column direction, and the point the view turns about.
    double m_firstOffset = 0;
    double m_rowSin = 0;
    double m_rowCos = 0;
    double m_tx = 0;
    double m_ty = 0;
    double m_firstColumn = 0;
    double m_centreX = 0;
    double m_centreY = 0;
    // How far on a row eight rows later writes, in pixels; 0 below the size
    // where prefetching pays.
    std::ptrdiff_t m_prefetchAhead = 0;
};

} // namespace drawing
