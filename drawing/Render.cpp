#include "Render.h"

#include "AngleArithmetic.h"
#include "GeometryPrologue.h"
#include "TurnedRow.h"
#include "platform/CommandButton.h"
#include "platform/PixelWriter.h"
#include "platform/PictureBox.h"

#include <cmath>

namespace drawing {

namespace {

// The row of what Store shows that the render reads from the left, when all
// of its `columns` pixels lie inside.
const platform::Colour *sourceRow(const platform::PictureBox &Store, std::int64_t sy, std::int64_t columns)
{
    const platform::Raster &shown = Store.shown().raster();
    if (sy < 0 || sy >= shown.height() || columns > shown.width())
        return nullptr;
    return shown.row(int(sy));
}

} // namespace

void Render(ViewState &state, const ViewControls &controls)
{
    auto &[Rot, Store, Ren, Rl, Rr, Text1] = controls;

    state.OutlineShown = 0;
    Ren.setVisible(false);
    Rr.setVisible(false);
    Rl.setVisible(false);
    Rot.setAutoRedraw(false);
    runGeometryPrologue(state, Rot);
    Rot.setDrawWidth(1);
    // Removes the start-up copy and any outline the persistent image kept.
    Rot.setPicture(std::nullopt);
    Rot.setDrawMode(platform::DrawMode::CopyPen);

    Rot.Cls();

    // The same values for every pixel, so taken once: the row direction is
    // that of Angle + 180, the column direction that of Angle + 270.
    const double rowSin = std::sin(double(state.EdgeAngles[2]) * state.DegToRad);
    const double rowCos = std::cos(double(state.EdgeAngles[2]) * state.DegToRad);
    const double tx = std::sin(double(addDegrees(state.EdgeAngles[2], 90)) * state.DegToRad);
    const double ty = std::cos(double(addDegrees(state.EdgeAngles[2], 90)) * state.DegToRad);
    // Sets each pixel as SetPixel(Rot.hDC, ...) does, straight into the
    // screen image.
    platform::PixelWriter view(Rot.hDC());

    // i runs from firstColumn down to lastColumn inclusive in steps of -1;
    // every i is a whole or half number, so firstColumn - k is exactly the
    // value repeated subtraction gives.
    const double firstColumn = state.HalfWidth - 2;
    const double lastColumn = -state.HalfWidth + 2;
    const Columns columns{0, firstColumn >= lastColumn ? std::int64_t(std::floor(firstColumn - lastColumn)) + 1 : 0};
    double r = state.HalfHeight - 2;
    std::int64_t sy = 0;

    // Source rows from the top, each from the left; the body runs at least once.
    do {
        const RowTurn turn{firstColumn, tx, ty, r * rowSin + state.CentreX, r * rowCos + state.CentreY};
        const QRect area = turnedRowArea(turn, columns);
        const platform::Colour *source = sourceRow(Store, sy, columns.to);
        const bool inside = source && view.drawWithin(area, [&](platform::RasterPixels pixels) {
            return drawTurnedRow(turn, columns, source, pixels, area);
        });
        if (!inside) {
            // A row that leaves the view or the source: pixel by pixel, as
            // SetPixel clips.
            for (std::int64_t sx = columns.from; sx < columns.to; ++sx) {
                const auto c = platform::Colour(Store.Point(sx, sy));
                const TurnedPixel at = turnedPixel(turn, sx);
                view.SetPixelWithin(at.x, at.y, c);
                view.SetPixelWithin(at.x, at.below, c);
            }
        }
        // Presents a long render as it goes.
        view.reportChanges(area);
        sy = sy + 1;
        r = r - 1;
    } while (r > -state.HalfHeight + 2);

    Ren.setVisible(true);
    Rl.setVisible(true);
    Rr.setVisible(true);
}

} // namespace drawing
