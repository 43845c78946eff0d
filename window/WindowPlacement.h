#pragma once

#include <QPoint>
#include <QSize>

#include <optional>

namespace platform {
class Form;
} // namespace platform

namespace window {

class MainWindow;

// Where the window lies and the room the user gave it, kept from one run
// to the next (QSettings) and from one picture to the next. The position
// is restored, kept within the screen's available area; the size only as
// the room a fitted picture may take when it opens (MainWindow's opening
// room), so that a picture shown at actual size, the built-in one among
// them, always opens at its own client size.
class WindowPlacement
{
public:
    // What the last run left.
    WindowPlacement();

    // Places a window about to be shown for the first time where the last
    // one was, with its opening room, and follows what the user does to it.
    void placeFirst(MainWindow &window);
    // The same for a window that takes over the top-level window of the
    // last one, which keeps its place.
    void placeNext(MainWindow &window);
    // Places the form shown while the first picture is decoded, whose
    // window the first MainWindow then takes over.
    void placeWaiting(platform::Form &form) const;

private:
    void follow(MainWindow &window);
    void save() const;

    std::optional<QPoint> m_position;
    std::optional<QSize> m_room;
};

} // namespace window
