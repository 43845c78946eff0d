#pragma once

#include "messages/ProgramName.h"

#include <QString>

namespace testsupport {

// The title of the program's window showing the built-in picture: the
// program's name alone.
inline QString programTitle()
{
    return QString::fromUtf8(messages::ProgramName);
}

// The title of the About box and its menu item: "About" and the program's
// name.
inline QString aboutTitle()
{
    return QStringLiteral("About ") + programTitle();
}

// The title of a window that shows `name` (a file's name, say): the name,
// a dash and the program's name.
inline QString titleShowing(const QString &name)
{
    return name + QStringLiteral(" — ") + programTitle();
}

} // namespace testsupport
