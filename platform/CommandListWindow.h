#pragma once

#include <QString>

#include <vector>

namespace platform {

class Form;

// One line of a window's list of commands: what a command is called, as its
// menu item says it, and the keys that run it, as the desktop writes them
// ("Ctrl+O, Ctrl+Shift+O"); empty where no key does.
struct CommandListLine
{
    QString command;
    QString keys;
};

// Shows the list in a window of its own over `form`'s window, titled `title`,
// the command and key columns headed by `headings` (two texts). It does not
// block the form's window; asked again while it is open, it comes to the
// front with the lines given now. It belongs to the form's top-level window,
// and stays open while another form takes that window over.
void showCommandList(Form &form, const QString &title, const QString (&headings)[2],
                     const std::vector<CommandListLine> &lines);

} // namespace platform
