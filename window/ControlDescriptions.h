#pragma once

#include "MainWindowControls.h"

namespace window {

// Tells the user what each control is: tooltips on the buttons, the readout
// and the source box that say what each does and its key, and accessible
// names and descriptions for every control, so that a screen reader names
// "L" as "Turn left". The buttons say what WindowCommandTable's rows say of
// the commands they run. The focus moves through the buttons from left to
// right and starts on "Ren". Captions and places stay as defined.
void describeControls(const MainWindowControls &controls);

// Where the focus starts once the window is shown.
void focusFirstControl(const MainWindowControls &controls);

} // namespace window
