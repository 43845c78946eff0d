#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace e2e {

// Which display the started program finds.
enum class Display {
    // None at all: no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM.
    None,
    // Qt's offscreen platform.
    Offscreen,
    // The X server `xDisplay`, through Qt's xcb platform.
    X,
};

// The environment the tests start the built program and the X tools in:
// this process's own (so that the sanitizers' options reach the program),
// without QT_SCALE_FACTOR, with XDG_RUNTIME_DIR at `runtimeFolder`, a folder
// the test owns, and with the display `display`.
QProcessEnvironment programEnvironment(Display display, const QString &runtimeFolder, const QString &xDisplay = {});

} // namespace e2e
