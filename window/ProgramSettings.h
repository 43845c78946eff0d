#pragma once

#include <QSettings>

namespace window {

// What the window keeps from one run to the next:
// ~/.config/kelvane-bitmap/kelvane-bitmap.conf on Linux.
QSettings programSettings();

} // namespace window
