#include "HeldKeyPresses.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace platform {

HeldKeyPresses::HeldKeyPresses(QWidget &window, std::vector<HeldKeyCommand> commands, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_commands(std::move(commands))
{
    // Shortcuts are matched on the focused widget's ShortcutOverride,
    // before any filter of the window would see the press.
    QCoreApplication::instance()->installEventFilter(this);
}

HeldKeyPresses::~HeldKeyPresses()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

const HeldKeyCommand *HeldKeyPresses::commandOf(const QKeyEvent &event) const
{
    const QKeySequence pressed(event.keyCombination());
    for (const HeldKeyCommand &command : m_commands)
        if (command.keys.contains(pressed))
            return &command;
    return nullptr;
}

bool HeldKeyPresses::inWindow(QObject *watched) const
{
    return watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == &m_window;
}

bool HeldKeyPresses::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        if (!inWindow(watched))
            return false;
        auto &key = static_cast<QKeyEvent &>(*event);
        const HeldKeyCommand *command = key.isAutoRepeat() ? commandOf(key) : nullptr;
        if (!command) {
            handleWaitingPresses();
            return false;
        }
        // The override comes first and is counted; taking it keeps the
        // shortcut from running, and the press that follows is dropped.
        if (event->type() == QEvent::KeyPress)
            return true;
        if (m_waiting != command)
            handleWaitingPresses();
        m_waiting = command;
        if (m_waitingPresses++ == 0)
            // After the presses already queued: they join this run.
            QMetaObject::invokeMethod(this, &HeldKeyPresses::handleWaitingPresses, Qt::QueuedConnection);
        key.accept();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (inWindow(watched))
            handleWaitingPresses();
        return false;
    default:
        return false;
    }
}

void HeldKeyPresses::handleWaitingPresses()
{
    if (m_waitingPresses == 0)
        return;
    const HeldKeyCommand *command = m_waiting;
    const int presses = m_waitingPresses;
    m_waiting = nullptr;
    m_waitingPresses = 0;
    command->runPresses(presses);
}

} // namespace platform
