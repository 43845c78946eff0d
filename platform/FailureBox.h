#pragma once

#include <QString>

class QWidget;

namespace platform {

// Tells the user about a failure in a warning box, modal over `over` (or
// over nothing, before any window): titled with the program's name, with
// what failed as its text and why as its informative text. Returns once
// the user closed it.
void showFailureBox(QWidget *over, const QString &text, const QString &informativeText);

} // namespace platform
