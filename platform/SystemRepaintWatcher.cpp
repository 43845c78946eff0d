#include "SystemRepaintWatcher.h"

#include <QEvent>
#include <QResizeEvent>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

// The size the program last gave the window, kept on it until a resize to
// another size comes.
constexpr const char *ProgramsSize = "kelvaneProgramsSize";
// Set while the window keeps what was drawn straight to its screen.
constexpr const char *ScreenKept = "kelvaneScreenKept";

} // namespace

void SystemRepaintWatcher::resizeByProgram(QWidget &window, QSize size)
{
    window.setProperty(ProgramsSize, size);
    window.resize(size);
}

bool SystemRepaintWatcher::isProgramsSize(const QWidget &window, QSize size)
{
    const QVariant programs = window.property(ProgramsSize);
    return programs.isValid() && programs.toSize() == size;
}

void SystemRepaintWatcher::setScreenPixels(QWidget &window, ScreenPixels pixels)
{
    window.setProperty(ScreenKept, pixels == ScreenPixels::Kept ? QVariant(true) : QVariant());
}

SystemRepaintWatcher::SystemRepaintWatcher(QWidget &window, std::function<void()> repainted, QObject *parent)
    : QObject(parent)
    , m_repainted(std::move(repainted))
{
    window.installEventFilter(this);
}

bool SystemRepaintWatcher::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize: {
        const auto *resize = static_cast<const QResizeEvent *>(event);
        if (resize->size() == resize->oldSize())
            break;
        if (isProgramsSize(*static_cast<const QWidget *>(watched), resize->size()))
            break;
        watched->setProperty(ProgramsSize, QVariant());
        if (!watched->property(ScreenKept).isValid())
            m_repainted();
        break;
    }
    case QEvent::Show:
        // A spontaneous show is the window system restoring a minimised
        // window, whose backing store Qt kept.
        if (!event->spontaneous() && !watched->property(ScreenKept).isValid())
            m_repainted();
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform
