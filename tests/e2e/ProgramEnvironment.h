#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace e2e {

// Which display the started program finds.
enum class Display {
    // None at all.
    None,
    // Qt's offscreen platform.
    Offscreen,
    // The X server `displayName`, through Qt's xcb platform.
    X,
    // The Wayland compositor on the socket `displayName`, through Qt's
    // wayland platform.
    Wayland,
};

// The environment the tests start the built program, the X tools and the
// compositor in: this process's own (so that the sanitizers' options reach
// the program) without QT_SCALE_FACTOR, with XDG_RUNTIME_DIR at
// `runtimeFolder`, a folder the test owns, the window's texts in English
// (LANGUAGE=en), and with `display` as the only
// display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM name it or are unset).
QProcessEnvironment programEnvironment(Display display, const QString &runtimeFolder,
                                       const QString &displayName = {});

} // namespace e2e
