#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace platform {

class Form;

// One command of a window: the text of its menu item, the keys that run it
// (the menu shows the first) and what it does.
struct Command
{
    QString text;
    QList<QKeySequence> keys;
    // None: a menu item shown greyed, which runs nothing.
    std::function<void()> run;
    // A command that is on or off: whether it is on, asked each time the
    // menu opens, which shows it with a check mark; `run` switches it.
    std::function<bool()> checked = {};
    // Whether the menu offers it now, asked each time the menu opens; its
    // keys run it whatever this says. None: always.
    std::function<bool()> offeredInMenu = {};
    // A submenu instead of `run`: its items, made afresh each time it opens.
    std::function<std::vector<Command>()> submenu = {};
};

// A line between groups of commands in the menu.
inline Command menuSeparator()
{
    return Command{};
}

// Gives the window its commands. Each runs when one of its keys is pressed
// while the window is active, and the window's context menu (a right click,
// the Menu key or Shift+F10) lists them all in order, each with its key.
// Called once per form; a form that takes the window over brings its own.
void setWindowCommands(Form &form, const std::vector<Command> &commands);

} // namespace platform
