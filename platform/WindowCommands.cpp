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
        auto *action = new QAction(command.text, owner);
        action->setShortcuts(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
        QObject::connect(action, &QAction::triggered, window, command.run);
        window->addAction(action);
        menu->addAction(action);
    }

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
