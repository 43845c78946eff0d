#pragma once

#include <QString>

namespace window {

// The About box's title, "About" and the program's name, and its text: the
// program's name and version, what it does, its licence, where the built-in
// photograph comes from and under what licence, and the version of Qt.
QString aboutTitle();
QString aboutText();

} // namespace window
