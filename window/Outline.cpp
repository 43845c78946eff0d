/*
 * Draws the turned outline on the view from geometry worked out afresh at each call.
 */
#include "Outline.h"

#include "drawing/OutlineEdges.h"
#include "drawing/Readout.h"
#include "drawing/TurnGeometry.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"

namespace window {

void drawOutline(drawing::ViewState &state, const MainWindowControls &controls)
{
    platform::PictureBox &view = controls.view;
    // Must come before outlineEdges(), which reads the same state; the view's present size is
    // passed each time.
    drawing::computeTurnGeometry(state, QSize(view.ScaleWidth(), view.ScaleHeight()));
    for (const drawing::OutlineEdge &edge : drawing::outlineEdges(state))
        view.Line(edge.fromX, edge.fromY, edge.toX, edge.toY, raster::LightGreen);
    controls.angleReadout.setText(drawing::laterReadout(state.angle));
}

} // namespace window
