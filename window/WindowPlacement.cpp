/*
 * Reads the last position and room from the settings once, at construction, then keeps them in two
 * optionals that handlers on each window update. Resizes by the user change the room in memory;
 * closing reads the frame position and writes both. The next window starts from these members,
 * without reading the settings again.
 */
#include "WindowPlacement.h"

#include "MainWindow.h"
#include "ProgramSettings.h"

namespace window {

namespace {

const QString PositionKey = QStringLiteral("window/position");
const QString RoomKey = QStringLiteral("window/room");

} // namespace

WindowPlacement::WindowPlacement()
{
    const QSettings settings = programSettings();
    if (const QVariant position = settings.value(PositionKey); position.canConvert<QPoint>() && position.isValid())
        m_position = position.toPoint();
    if (const QVariant room = settings.value(RoomKey); room.isValid()) {
        const QSize size = room.toSize();
        // QSize counts 0 x 600 as valid, so isEmpty() is needed to drop it.
        if (size.isValid() && !size.isEmpty())
            m_room = size;
    }
}

void WindowPlacement::placeFirst(MainWindow &window)
{
    placeWaiting(window.form());
    placeNext(window);
}

void WindowPlacement::placeWaiting(platform::Form &form) const
{
    if (m_position)
        form.moveFrameTo(*m_position);
}

void WindowPlacement::placeNext(MainWindow &window)
{
    // An empty room is passed on too, when no size has been kept.
    window.setOpeningRoom(m_room);
    follow(window);
}

// The room is what the user last made the window, while it is neither
// maximised nor full screen; both are written when the window closes.
void WindowPlacement::follow(MainWindow &window)
{
    platform::Form &form = window.form();
    // The handlers capture this object and the form by reference, so both must outlive any call to
    // them.
    window.setSizedByUserHandler([this, &form] {
        if (!form.sizedByWindowSystem())
            m_room = form.windowRoom();
    });
    form.setClosingHandler([this, &form] {
        m_position = form.framePosition();
        save();
    });
}

void WindowPlacement::save() const
{
    QSettings settings = programSettings();
    // An empty optional leaves its stored key untouched.
    if (m_position)
        settings.setValue(PositionKey, *m_position);
    if (m_room)
        settings.setValue(RoomKey, *m_room);
}

} // namespace window
