#pragma once

#include <QKeySequence>
#include <QList>

namespace window {

// The keys of the window's commands, which its menu, its shortcuts and its
// tooltips all show. Where Qt has a standard key for a command, its keys on
// the desktop come first, then the program's own where they differ, so that
// Ctrl+O, Ctrl+S, Ctrl+C, Ctrl+V, Ctrl+Q and Ctrl+W work everywhere.
struct CommandKeys
{
    static QList<QKeySequence> turnLeft();
    static QList<QKeySequence> turnRight();
    static QList<QKeySequence> quarterTurnLeft();
    static QList<QKeySequence> quarterTurnRight();
    static QList<QKeySequence> turnTo();
    static QList<QKeySequence> render();
    static QList<QKeySequence> open();
    static QList<QKeySequence> saveView();
    static QList<QKeySequence> copyView();
    static QList<QKeySequence> pastePicture();
    static QList<QKeySequence> quit();
    static QList<QKeySequence> zoomIn();
    static QList<QKeySequence> zoomOut();
    static QList<QKeySequence> zoomToFit();
    static QList<QKeySequence> actualSize();
};

// The key a tooltip names: the first of `keys`, as the desktop writes it.
QString keyName(const QList<QKeySequence> &keys);

} // namespace window
