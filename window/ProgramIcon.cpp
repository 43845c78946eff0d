/*
 * Makes a QIcon from a picture in the program's Qt resources.
 */
#include "ProgramIcon.h"

namespace app {

QIcon programIcon()
{
    return QIcon(QStringLiteral(":/kelvane-bitmap.png"));
}

} // namespace app
