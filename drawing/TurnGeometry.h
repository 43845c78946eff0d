#pragma once

#include "ViewState.h"

namespace platform {
class PictureBoxImages;
}

namespace drawing {

// Writes DegToRad, EdgeAngles, CentreX and CentreY, in this order, from
// Angle and the view's client size. Runs at the start of every outline
// drawing and every render. Edge angles beyond the int64 limits are held
// there (addDegrees()).
void computeTurnGeometry(ViewState &state, const platform::PictureBoxImages &view);

} // namespace drawing
