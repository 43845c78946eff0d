#pragma once

#include <QLocale>

namespace window {

// Gives the window's texts in the desktop's language: installs the
// program's translation for the first of the locale's languages that it has
// one for, and Qt's own (qtbase, for the dialogs' buttons and the names of
// keys) in the same language where the system has it. English, the texts'
// own language, ends the search: a desktop that prefers it gets the texts as
// written, whatever languages it names after it. Without a translation the
// texts stay English. The translations are built into the program.
//
// Called before the window is made; the terminal's lines are written before
// it, or after removeWindowTranslations(), and stay English.
void installWindowTranslations(const QLocale &locale = QLocale::system());

// Takes the translations installWindowTranslations() installed out again,
// so that a terminal line written once the window was made is English too.
void removeWindowTranslations();

} // namespace window
