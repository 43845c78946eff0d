#pragma once

#include <QString>

namespace app {

// Keeps Qt's own messages (warnings of its platform plugins, image readers
// and writers, libpng's notes) off the terminal, so that every failure is
// the program's one line. The first is kept as the reason for a fatal
// message, which ends the program with the one line "NAME: STAGE: REASON"
// and exit status 2 instead of an abort ("cannot open the window: could not
// connect to display :1"). Called at start-up, before the application
// object exists.
void keepQtQuiet(const QString &stage);

// Gives Qt a private runtime folder when XDG_RUNTIME_DIR names none, as
// for root under cron, in CI or in a container, so that it has nothing to
// say about it. The folder is made in the temporary folder, readable only
// by this user, and removed at exit.
void provideRuntimeFolder();

// Why the window cannot be opened without trying (no display named, and no
// platform chosen), or an empty string.
QString missingDisplay();

} // namespace app
