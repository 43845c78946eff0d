#pragma once

#include "platform/CommandListWindow.h"
#include "platform/WindowCommands.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <vector>

namespace window {

class MainWindow;
class PictureSession;

// The commands of the window, each a row of WindowCommandTable.
enum class WindowCommand {
    TurnLeft,
    TurnRight,
    QuarterTurnLeft,
    QuarterTurnRight,
    TurnTo,
    Render,
    Open,
    SaveView,
    CopyView,
    PastePicture,
    ZoomIn,
    ZoomOut,
    ZoomToFit,
    ActualSize,
    FullScreen,
    About,
    Quit,
    NextPicture,
    PreviousPicture,
    RecentPictures,
    StopOpening,
    KeepRenderOnRepaint,
    ShowKeys,
};

// Whether a command begins a new group of the menu, after a line.
enum class MenuGroup { Same, New };

// One command of the window and everything the window says of it.
struct WindowCommandRow
{
    WindowCommand command;
    MenuGroup group = MenuGroup::Same;
    // The text of its menu item, with its mnemonic.
    QString menuText;
    // The keys that run it while the window is active; the menu and the
    // tooltips name the first.
    QList<QKeySequence> keys;
    // Runs it in `window`, the window of `session` it was given to.
    void (*run)(PictureSession &session, MainWindow &window);
    // The accessible name of the button that runs it; empty where none does.
    QString buttonName = {};
    // What it does, as the tooltip and accessible description of a button
    // say it, %1 standing for its key; empty where no button tells of it.
    QString toolTip = {};
    // A command that is on or off: whether it is on in `session`; `run`
    // switches it.
    bool (*isOn)(PictureSession &session) = nullptr;
    // Whether the menu offers it now; none: always. Its keys run it always.
    bool (*offered)(PictureSession &session) = nullptr;
    // A submenu, whose items are made each time it opens, instead of `run`.
    std::vector<platform::Command> (*items)(PictureSession &session) = nullptr;
};

// The window's commands in the order of its context menu, their texts in
// the language installed: the menu, the keys and the buttons' tooltips are
// all made from it. Where Qt has a standard key for a command, its keys on
// the desktop come first, then the program's own where they differ, so that
// Ctrl+O, Ctrl+S, Ctrl+C, Ctrl+V, Ctrl+Q and Ctrl+W work everywhere.
class WindowCommandTable
{
public:
    WindowCommandTable();

    const std::vector<WindowCommandRow> &rows() const { return m_rows; }
    const WindowCommandRow &row(WindowCommand command) const;
    // The title of the dialog `command` opens: its menu text without the
    // mnemonic and the ellipsis ("Turn to" for "&Turn to…").
    QString dialogTitle(WindowCommand command) const;

    // The key a tooltip names for `command`: its first, as the desktop
    // writes it.
    QString keyName(WindowCommand command) const;
    // The row's tooltip with that key in it.
    QString toolTip(WindowCommand command) const;

    // Every command as F1's list shows it: its menu text without the
    // mnemonic, and each of its keys as the desktop writes them.
    std::vector<platform::CommandListLine> keyList() const;

    // The commands as platform::setWindowCommands() takes them for `window`
    // of `session`, with a line before each new group.
    std::vector<platform::Command> commandsFor(PictureSession &session, MainWindow &window) const;

private:
    std::vector<WindowCommandRow> m_rows;
};

// The keys of `command`, as the table gives them.
QList<QKeySequence> keysOf(WindowCommand command);

} // namespace window
