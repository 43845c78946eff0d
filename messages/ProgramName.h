#pragma once

namespace messages {

// Both names are set once with the project (CMakeLists.txt), for the
// program and its packaging alike.

// The program's name as people read it: the whole title of the window that
// shows the built-in picture, the end of every other window title (after
// the name of what it shows), and the About box's heading.
inline constexpr char ProgramName[] = KELVANE_PROGRAM_NAME;

// The program's desktop id: its desktop entry is DesktopId.desktop, and the
// window tells the desktop so (the Wayland app_id), which ties it to the
// entry's name and icon.
inline constexpr char DesktopId[] = KELVANE_DESKTOP_ID;

} // namespace messages
