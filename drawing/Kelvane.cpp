#include "Kelvane.h"

#include "AngleArithmetic.h"
#include "GeometryPrologue.h"
#include "Readout.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"

#include <cmath>

namespace drawing {

void Kelvane(ViewState &state, const ViewControls &controls)
{
    platform::PictureBox &Rot = controls.Rot;
    Rot.setScaleMode(platform::ScaleMode::Pixel);
    runGeometryPrologue(state, Rot);
    Rot.setDrawWidth(1);

    // Edge k lies at distance d from the centre in the direction of
    // EdgeAngles[k] and runs h either way along the direction 90 degrees on.
    // At Angle 0 the edges are bottom, right, top, left: counter-clockwise.
    for (int k = 0; k < 4; ++k) {
        const std::int64_t phi = state.EdgeAngles[k];
        const bool acrossHeight = k % 2 == 0;
        const double d = acrossHeight ? state.HalfHeight : state.HalfWidth;
        const double h = acrossHeight ? state.HalfWidth : state.HalfHeight;
        const double midX = state.CentreX + d * std::sin(double(phi) * state.DegToRad);
        const double midY = state.CentreY + d * std::cos(double(phi) * state.DegToRad);
        const double alongX = std::sin(double(addDegrees(phi, 90)) * state.DegToRad);
        const double alongY = std::cos(double(addDegrees(phi, 90)) * state.DegToRad);
        Rot.Line(float(midX - h * alongX), float(midY - h * alongY), float(midX + h * alongX),
                 float(midY + h * alongY), raster::LightGreen);
    }

    controls.Text1.setText(laterReadout(state.Angle));
}

} // namespace drawing
