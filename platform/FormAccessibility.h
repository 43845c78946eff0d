#pragma once

namespace platform {

// Makes assistive technologies see each form's window as a frame (Qt's
// Window role), and each text box as the read-only readout it is: static
// text, not editable, whose text they read and whose value is the number
// the text begins with; a change of that number reaches them as a value
// change. Called once, before any window is shown.
void presentFormsAccessibly();

} // namespace platform
