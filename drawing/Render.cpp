#include "Render.h"

#include "GeometryPrologue.h"
#include "PixelRounding.h"
#include "TurnedRow.h"
#include "platform/CommandButton.h"
#include "platform/PixelWriter.h"
#include "platform/PictureBox.h"

#include <algorithm>
#include <cmath>

namespace drawing {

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

    double r = state.HalfHeight - 2;
    std::int64_t sx = 0;
    std::int64_t sy = 0;
    Rot.Cls();

    // The same values for every pixel, so taken once: the row direction is
    // that of Angle + 180, the column direction that of Angle + 270.
    const double rowSin = std::sin(double(state.EdgeAngles[2]) * state.DegToRad);
    const double rowCos = std::cos(double(state.EdgeAngles[2]) * state.DegToRad);
    const double tx = std::sin(double(state.EdgeAngles[2] + 90) * state.DegToRad);
    const double ty = std::cos(double(state.EdgeAngles[2] + 90) * state.DegToRad);
    // Sets each pixel as SetPixel(Rot.hDC, ...) does, straight into the
    // screen image.
    platform::PixelWriter view(Rot.hDC());

    // i runs from firstColumn down to lastColumn inclusive in steps of -1;
    // every i is a whole or half number, so firstColumn - k is exactly the
    // value repeated subtraction gives.
    const double firstColumn = state.HalfWidth - 2;
    const double lastColumn = -state.HalfWidth + 2;
    const std::int64_t columns =
        firstColumn >= lastColumn ? std::int64_t(std::floor(firstColumn - lastColumn)) + 1 : 0;
    TurnedRow row;

    // Source rows from the top, each from the left; the body runs at least once.
    do {
        const double X0 = r * rowSin + state.CentreX;
        const double Y0 = r * rowCos + state.CentreY;
        turnRow(firstColumn, columns, tx, ty, X0, Y0, row);
        for (std::size_t k = 0; k < std::size_t(columns); ++k) {
            const auto c = platform::Colour(Store.Point(sx, sy));
            sx = sx + 1;
            // Read before writing: a pixel store might otherwise be taken to
            // change them.
            const std::int64_t x = row.x[k];
            const std::int64_t y = row.y[k];
            const std::int64_t below = row.below[k];
            view.SetPixelWithin(x, y, c);
            view.SetPixelWithin(x, below, c);
        }
        // Positions are monotone along a row, so its ends span all of it.
        if (columns > 0) {
            const std::size_t last = std::size_t(columns - 1);
            // Far-off positions are held near the view, so the area stays a valid rectangle.
            const auto near = [](std::int32_t position) { return std::clamp(position, -1, 1 << 30); };
            view.reportChanges(QRect(QPoint(near(std::min(row.x[0], row.x[last])), near(std::min(row.y[0], row.y[last]))),
                                     QPoint(near(std::max(row.x[0], row.x[last])),
                                            near(std::max(row.below[0], row.below[last])))));
        }
        sx = 0;
        sy = sy + 1;
        r = r - 1;
    } while (r > -state.HalfHeight + 2);

    Ren.setVisible(true);
    Rl.setVisible(true);
    Rr.setVisible(true);
}

} // namespace drawing
