/*
 * Prepares the edge directions and centre that outlineEdges() and TurnedPicture read.
 */
#include "TurnGeometry.h"

#include "AngleArithmetic.h"

namespace drawing {

void computeTurnGeometry(ViewState &state, QSize viewClientSize)
{
    state.edgeAngles = {state.angle, addDegrees(state.angle, 90), addDegrees(state.angle, 180),
                        addDegrees(state.angle, 270)};
    // Float division keeps an odd size's half pixel: width 101 gives 48.5.
    state.centreX = float(viewClientSize.width()) / 2.0f - 2.0f;
    state.centreY = float(viewClientSize.height()) / 2.0f - 2.0f;
}

} // namespace drawing
