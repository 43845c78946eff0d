/*
 * Derives the values a drawing shares from the current angle and view size.
 */
#include "GeometryPrologue.h"

#include "AngleArithmetic.h"

#include "platform/PictureBoxImages.h"

#include <cmath>

namespace drawing {

void runGeometryPrologue(ViewState &state, const platform::PictureBoxImages &Rot)
{
    // atan(1) is a quarter of pi.
    state.DegToRad = 4.0 * std::atan(1.0);
    state.DegToRad = state.DegToRad / 180.0;
    state.EdgeAngles = {state.Angle, addDegrees(state.Angle, 90), addDegrees(state.Angle, 180),
                        addDegrees(state.Angle, 270)};
    // A width of 200 gives 100 - 2 = 98.
    state.CentreX = float(Rot.ScaleWidth()) / 2.0f - 2.0f;
    state.CentreY = float(Rot.ScaleHeight()) / 2.0f - 2.0f;
}

} // namespace drawing
