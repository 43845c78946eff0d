#pragma once

#include "platform/FormDefinition.h"

namespace window {

// How large the source box is.
enum class SourceBox {
    // As the definition has it: 137 x 105 pixels outside, 133 x 101 inside,
    // made for the built-in picture.
    AsDefined,
    // Its client area is the picture's size, inside the same border.
    FitsPicture,
};

// The definition of the program's one window: the window itself and each of
// its controls, in pixels. The controls are made in the order they are
// declared here; the three buttons lie on the view.
struct MainWindowDefinition
{
    platform::FormDefinition form;
    platform::ControlDefinition angleReadout;
    // Resized at start-up to the source box's diagonal.
    platform::ControlDefinition view;
    platform::ControlDefinition renderButton;
    platform::ControlDefinition turnLeftButton;
    platform::ControlDefinition turnRightButton;
    // The picture fills its client area from the top-left.
    platform::ControlDefinition sourceBox;
};

// The definition with `sourcePicture` as the picture of the source box.
MainWindowDefinition mainWindowDefinition(raster::Raster sourcePicture, SourceBox box = SourceBox::AsDefined);

// The definition's own distances, kept when a larger view needs more room:
// the source box lies this far right of the view's right edge, the readout
// this far below its bottom edge, and the client area reaches this far
// beyond the source box and below the readout.
inline constexpr int SourceGapRightOfView = 115;
inline constexpr int ReadoutGapBelowView = 11;
inline constexpr int MarginRightOfSource = 21;
inline constexpr int MarginBelowReadout = 73;

} // namespace window
