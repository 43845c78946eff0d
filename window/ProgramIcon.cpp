#include "ProgramIcon.h"

namespace window {

QIcon programIcon()
{
    return QIcon(QStringLiteral(":/kelvane-bitmap.png"));
}

} // namespace window
