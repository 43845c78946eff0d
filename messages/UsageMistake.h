#pragma once

#include <QString>

namespace messages {

// A mistake on the command line: "NAME: WHY", and on the next line
// "Try 'NAME --help'.", NAME being the application's name.
QString usageMistakeMessage(const QString &why);

// `message`, a whole line about a mistake on the command line, and the line
// "Try 'NAME --help'." after it.
QString withHelpPointer(const QString &message);

// An option the program does not take, as it was typed ("--angel"), with
// the one meant when there is a near one ("--angle"):
// "NAME: unknown option '--angel'; did you mean '--angle'?" and the line
// that points to --help.
QString unknownOptionMessage(const QString &typed, const QString &meant);

} // namespace messages
