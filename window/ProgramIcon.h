#pragma once

#include <QIcon>

namespace window {

// The program's icon, the one its desktop entry names, built into the
// program: for its windows and its About box.
QIcon programIcon();

} // namespace window
