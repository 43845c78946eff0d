#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The line for an option the program does not take: `name` as
// QCommandLineParser reports it (without dashes; one letter of a group of
// short options), told as it was typed among `arguments` ("--angel",
// "-angel"), with the option meant when one of `longNames` is near it.
QString unknownOptionLine(const QStringList &arguments, const QString &name, const QStringList &longNames);

// The one of `longNames` that `word` is a slip of the keyboard from (a
// letter missed, added, changed or two swapped, two such for a longer
// word), with its dashes: "--angle" for "angel"; empty when none is near.
QString nearestOption(const QString &word, const QStringList &longNames);

} // namespace app
