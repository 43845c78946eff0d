#pragma once

#include <QSettings>

namespace window {

// The settings the window keeps from one run to the next,
// ~/.config/kelvane-bitmap/kelvane-bitmap.conf on Linux.
QSettings programSettings();

} // namespace window
