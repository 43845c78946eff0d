/*
 * Opens the settings store shared by the window's remembered choices.
 */
#include "ProgramSettings.h"

namespace window {

QSettings programSettings()
{
    return QSettings(QStringLiteral("kelvane-bitmap"), QStringLiteral("kelvane-bitmap"));
}

} // namespace window
