#pragma once

#include <QString>

#include <cstdio>

namespace app {

// A message for the user: "NAME: TEXT", NAME being the application's name
// (QCoreApplication::applicationName(), set at start-up).
QString programMessage(const QString &text);

// "NAME: cannot open picture 'PICTURE': REASON".
QString cannotOpenPictureMessage(const QString &picture, const QString &reason);

// Writes `text` and a newline to `stream`, in the local encoding.
void printLine(std::FILE *stream, const QString &text);

} // namespace app
