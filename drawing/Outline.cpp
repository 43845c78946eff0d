#include "Outline.h"

#include "AngleArithmetic.h"
#include "TurnGeometry.h"
#include "Readout.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"

#include <cmath>

namespace drawing {

void drawOutline(ViewState &state, const ViewControls &controls)
{
    platform::PictureBox &view = controls.view;
    view.setScaleMode(platform::ScaleMode::Pixel);
    computeTurnGeometry(state, view);
    view.setDrawWidth(1);

    // Edge k lies at distance d from the centre in the direction of
    // EdgeAngles[k] and runs h either way along the direction 90 degrees on.
    // At Angle 0 the edges are bottom, right, top, left: counter-clockwise.
    for (int k = 0; k < 4; ++k) {
        const std::int64_t phi = state.edgeAngles[k];
        const bool acrossHeight = k % 2 == 0;
        const double d = acrossHeight ? state.halfHeight : state.halfWidth;
        const double h = acrossHeight ? state.halfWidth : state.halfHeight;
        const double midX = state.centreX + d * std::sin(double(phi) * DegreesToRadians);
        const double midY = state.centreY + d * std::cos(double(phi) * DegreesToRadians);
        const double alongX = std::sin(double(addDegrees(phi, 90)) * DegreesToRadians);
        const double alongY = std::cos(double(addDegrees(phi, 90)) * DegreesToRadians);
        view.Line(float(midX - h * alongX), float(midY - h * alongY), float(midX + h * alongX),
                 float(midY + h * alongY), raster::LightGreen);
    }

    controls.angleReadout.setText(laterReadout(state.angle));
}

} // namespace drawing
