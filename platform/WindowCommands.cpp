#include "WindowCommands.h"

#include "Form.h"
#include "HeldKeyPresses.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

namespace platform {

namespace {

// Where a menu asked for from the keyboard opens: over the middle of the
// focused control, or of the window.
QPoint keyboardMenuPosition(const QWidget &window)
{
    const QWidget *focused = window.focusWidget();
    const QWidget &over = focused && focused->isVisible() ? *focused : window;
    return over.mapToGlobal(over.rect().center());
}

// A command as an item of `menu`, owned by `owner`; a greyed item where it
// runs nothing.
QAction *addAction(QMenu &menu, const Command &command, QObject *owner)
{
    auto *action = new QAction(command.text, owner);
    action->setEnabled(bool(command.run));
    if (command.run)
        QObject::connect(action, &QAction::triggered, action, command.run);
    if (command.checked) {
        action->setCheckable(true);
        QObject::connect(&menu, &QMenu::aboutToShow, action, [action, checked = command.checked] {
            action->setChecked(checked());
        });
    }
    // Greyed only while the menu is open: the window's keys go to the menu
    // then, and otherwise keep running the command.
    if (command.offeredInMenu && command.run) {
        QObject::connect(&menu, &QMenu::aboutToShow, action, [action, offered = command.offeredInMenu] {
            action->setEnabled(offered());
        });
        QObject::connect(&menu, &QMenu::aboutToHide, action, [action] { action->setEnabled(true); });
    }
    menu.addAction(action);
    return action;
}

// A submenu whose items are made afresh each time it opens.
void addSubmenu(QMenu &menu, const Command &command)
{
    auto *submenu = new QMenu(command.text, &menu);
    menu.addMenu(submenu);
    QObject::connect(submenu, &QMenu::aboutToShow, submenu, [submenu, items = command.submenu] {
        // Deletes the items of the last opening, which the submenu owns.
        submenu->clear();
        for (const Command &item : items()) {
            if (item.text.isEmpty())
                submenu->addSeparator();
            else
                addAction(*submenu, item, submenu);
        }
    });
}

} // namespace

void setWindowCommands(Form &form, const std::vector<Command> &commands)
{
    QWidget *window = form.widget();
    // The commands belong to the form's content, so that they go with it.
    QWidget *owner = form.content();
    auto *menu = new QMenu(owner);
    std::vector<HeldKeyCommand> heldKeyCommands;
    for (const Command &command : commands) {
        if (command.runPresses)
            heldKeyCommands.push_back({command.keys, command.runPresses});
        if (command.text.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        if (command.submenu) {
            addSubmenu(*menu, command);
            continue;
        }
        QAction *action = addAction(*menu, command, owner);
        action->setShortcuts(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
        window->addAction(action);
    }

    // Only a window with commands whose key may be held watches its keys.
    if (!heldKeyCommands.empty())
        new HeldKeyPresses(*window, std::move(heldKeyCommands), owner);

    // Right clicks and the Menu key reach the window from any control that
    // has no menu of its own.
    window->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(window, &QWidget::customContextMenuRequested, menu,
                     [window, menu](QPoint at) { menu->popup(window->mapToGlobal(at)); });
    auto *shiftF10 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), owner);
    QObject::connect(shiftF10, &QShortcut::activated, menu,
                     [window, menu] { menu->popup(keyboardMenuPosition(*window)); });
}

} // namespace platform
