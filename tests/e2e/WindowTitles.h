#pragma once

#include "messages/ProgramName.h"

#include <QString>

namespace e2e {

// The title of the program's window showing the built-in picture: the
// program's name alone.
inline QString programTitle()
{
    return QString::fromUtf8(messages::ProgramName);
}

// The title of a window that shows `name` (a file's name, say): the name,
// a dash and the program's name.
inline QString titleShowing(const QString &name)
{
    return name + QStringLiteral(" — ") + programTitle();
}

} // namespace e2e
