#pragma once

namespace app {

// The program's name as people read it: the window's caption, the end of
// every window title, and the About box's.
inline constexpr char ProgramName[] = "Kelvane Bitmap";

} // namespace app
