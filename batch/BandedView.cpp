/*
 * Turns a picture and streams the result as a PNG while holding only a few pieces of it. The
 * constructor settles the geometry: the view for the angle, and the part of it the crop keeps.
 * writePng() cuts the kept rows into pieces, has the pool draw and deflate a wave of them at once,
 * and adds them to the writer from the calling thread, top to bottom. A failure ends it there, and
 * what the device has already taken stays in it.
 */
#include "BandedView.h"

#include "drawing/TurnedPicture.h"
#include "drawing/TurnedView.h"
#include "drawing/ViewBand.h"
#include "platform/FormDefinition.h"
#include "raster/PngPieces.h"
#include "window/MainWindowDefinition.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace batch {

namespace {

// The source box's border, as the window's definition has it.
int sourceBorder()
{
    // The definition is made with an empty raster just to read its border style; no window comes
    // of it.
    return platform::borderWidthOf(window::mainWindowDefinition(raster::Raster()).sourceBox.borderStyle);
}

drawing::TurnedView viewFor(const raster::Raster &picture, std::int64_t angle)
{
    const QSize client(picture.width(), picture.height());
    // One border on either side: if it is 2 wide, a 400 by 300 picture gets an outer size of 404
    // by 304.
    const int borders = 2 * sourceBorder();
    return drawing::turnedViewFor(client, client + QSize(borders, borders), angle);
}

// What one worker holds while it draws and deflates a piece: the piece's
// view rows, whole width, and the piece deflated.
struct PieceSlot
{
    std::unique_ptr<raster::Colour[]> rows;
    raster::PngPiece piece;
    raster::PngPieceDeflater deflater;
};

} // namespace

// m_kept is worked out from m_turned, so m_turned must stay declared before it.
BandedView::BandedView(const raster::Raster &picture, std::int64_t angle, drawing::ViewCrop crop,
                       std::uint32_t background)
    : m_picture(picture)
    , m_background(background)
    , m_turned(viewFor(picture, angle))
    , m_kept(drawing::viewCropRect(crop, m_turned.state, QSize(picture.width(), picture.height()), m_turned.view))
{
}

bool BandedView::writesInBands(const QByteArray &format)
{
    return format == "png";
}

std::optional<messages::Failure> BandedView::writePng(QIODevice &device, threads::WorkerPool &pool, int rowsPerPiece) const
{
    using messages::Failure;
    using messages::FailureKind;
    // This also keeps the number of pieces below from being 0, which would give clamp() an upper
    // bound under its lower one.
    if (m_kept.isEmpty())
        return Failure::withDetail(FailureKind::Other, QStringLiteral("the picture is empty"));
    const drawing::TurnedPicture picture(m_turned.state, drawing::sourcePixelsOf(m_picture), m_turned.view);

    const raster::PngChannels channels =
        m_background == raster::Transparent ? raster::PngChannels::RgbaWithTransparent : raster::PngChannels::Rgb;
    if (rowsPerPiece <= 0)
        rowsPerPiece = raster::pngRowsPerPiece(m_kept.width(), channels);
    // Rounded up: 1000 rows at 300 a piece make 4 pieces, the last of 100 rows.
    const int pieces = (m_kept.height() + rowsPerPiece - 1) / rowsPerPiece;
    // A wave of pieces, one a worker, drawn and deflated at once and then
    // written in order.
    const int wave = std::clamp(pool.workers(), 1, pieces);
    std::vector<PieceSlot> inHand(static_cast<std::size_t>(wave));
    const std::size_t slotPixels = std::size_t(rowsPerPiece) * std::size_t(m_turned.view.width());
    for (PieceSlot &slot : inHand)
        slot.rows = std::make_unique_for_overwrite<raster::Colour[]>(slotPixels);

    raster::PngStreamWriter writer(device, m_kept.size(), channels);
    if (!writer.start())
        return Failure::withDetail(FailureKind::Other, QStringLiteral("the file could not be written"));
    for (int first = 0; first < pieces; first += wave) {
        const int count = std::min(wave, pieces - first);
        // A task writes only to the slot of its own index, so the tasks need no lock between them.
        pool.run(count, [&](int i) {
            PieceSlot &slot = inHand[std::size_t(i)];
            const int piece = first + i;
            const int top = m_kept.top() + piece * rowsPerPiece;
            // bottom() is the last row kept, not one past it, hence the + 1.
            const int rows = std::min(rowsPerPiece, m_kept.bottom() + 1 - top);
            drawing::drawViewBand(picture, slot.rows.get(), m_turned.view, top, top + rows, m_background);
            // The rows were drawn at the view's full width: starting at the crop's left edge and
            // stepping by the view's width leaves out the columns beside the crop. Only the very
            // last piece is marked as the end.
            slot.deflater.deflate(slot.rows.get() + m_kept.left(), m_turned.view.width(), m_kept.width(), rows, channels,
                                  piece == pieces - 1, slot.piece);
        });
        for (int i = 0; i < count; ++i) {
            const raster::PngPiece &piece = inHand[std::size_t(i)].piece;
            if (piece.failed)
                return Failure::withDetail(FailureKind::Other, QStringLiteral("the picture could not be encoded"));
            if (!writer.add(piece))
                return Failure::withDetail(FailureKind::Other, QStringLiteral("the file could not be written"));
        }
    }
    if (!writer.finish())
        return Failure::withDetail(FailureKind::Other, QStringLiteral("the file could not be written"));
    return std::nullopt;
}

} // namespace batch
