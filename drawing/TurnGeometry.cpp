#include "TurnGeometry.h"

#include "AngleArithmetic.h"

#include "platform/PictureBoxImages.h"

#include <cmath>

namespace drawing {

void computeTurnGeometry(ViewState &state, const platform::PictureBoxImages &view)
{
    state.edgeAngles = {state.angle, addDegrees(state.angle, 90), addDegrees(state.angle, 180),
                        addDegrees(state.angle, 270)};
    state.centreX = float(view.ScaleWidth()) / 2.0f - 2.0f;
    state.centreY = float(view.ScaleHeight()) / 2.0f - 2.0f;
}

} // namespace drawing
