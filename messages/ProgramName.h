#pragma once

namespace messages {

// The program's name as people read it: the window's caption, the end of
// every window title, and the About box's.
inline constexpr char ProgramName[] = "Kelvane Bitmap";

// The program's desktop id: its desktop entry is DesktopId.desktop, and the
// window tells the desktop so (the Wayland app_id), which ties it to the
// entry's name and icon.
inline constexpr char DesktopId[] = "invalid.kelvane.KelvaneBitmap";

} // namespace messages
