#include "Render.h"

#include "GeometryPrologue.h"
#include "PixelRounding.h"
#include "platform/CommandButton.h"
#include "platform/Gdi.h"
#include "platform/PictureBox.h"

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
    const platform::HDC view = Rot.hDC();

    // Source rows from the top, each from the left; the body runs at least once.
    do {
        const double X0 = r * rowSin + state.CentreX;
        const double Y0 = r * rowCos + state.CentreY;
        const double firstColumn = state.HalfWidth - 2;
        const double lastColumn = -state.HalfWidth + 2;
        for (double i = firstColumn; i >= lastColumn; i -= 1) {
            const auto c = platform::Colour(Store.Point(sx, sy));
            sx = sx + 1;
            platform::SetPixel(view, roundToPixel(i * tx + X0), roundToPixel(i * ty + Y0), c);
            platform::SetPixel(view, roundToPixel(i * tx + X0), roundToPixel((i * ty + Y0) + 1), c);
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
