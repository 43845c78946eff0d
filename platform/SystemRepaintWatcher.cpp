#include "SystemRepaintWatcher.h"

#include <QEvent>
#include <QResizeEvent>
#include <QWidget>

namespace platform {

SystemRepaintWatcher::SystemRepaintWatcher(QWidget &window, std::function<void()> repainted, QObject *parent)
    : QObject(parent)
    , m_repainted(std::move(repainted))
{
    window.installEventFilter(this);
}

bool SystemRepaintWatcher::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize: {
        const auto *resize = static_cast<const QResizeEvent *>(event);
        if (resize->size() != resize->oldSize())
            m_repainted();
        break;
    }
    case QEvent::Show:
        // A spontaneous show is the window system restoring a minimised
        // window, whose backing store Qt kept.
        if (!event->spontaneous())
            m_repainted();
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform
