#pragma once

#include "drawing/TurnedView.h"
#include "drawing/ViewCrop.h"
#include "messages/Failure.h"
#include "raster/Raster.h"
#include "threads/WorkerPool.h"

#include <QByteArray>
#include <QSize>

#include <cstdint>
#include <optional>

class QIODevice;

namespace batch {

// A render written band by band: a band of view rows is drawn and encoded
// before the next, so that the whole view is never held, and no window is
// made. The bytes are those of renderedView() for a source box that fits
// the picture, written whole.
class BandedView
{
public:
    // The render of `picture` at `angle`, keeping `crop`, with
    // `background` (a colour or raster::Transparent) beside the turned
    // picture. `picture` must outlive it.
    BandedView(const raster::Raster &picture, std::int64_t angle, drawing::ViewCrop crop, std::uint32_t background);

    // Whether a picture in `format` (lower case, as Qt names it) is written
    // in bands: one whose writer takes rows.
    static bool writesInBands(const QByteArray &format);

    // The size of what is written: the crop of the view.
    QSize size() const { return m_kept.size(); }

    // Encodes it as a PNG into `device`, drawing and deflating on the
    // workers of `pool`, the caller's thread among them, a piece of rows
    // (raster/PngPieces.h) at a time on each: `rowsPerPiece` of them when
    // above 0 (for tests of the cut), else as the PNG writer cuts them.
    std::optional<messages::Failure> writePng(QIODevice &device, threads::WorkerPool &pool, int rowsPerPiece = 0) const;

private:
    const raster::Raster &m_picture;
    std::uint32_t m_background;
    drawing::TurnedView m_turned;
    QRect m_kept;
};

} // namespace batch
