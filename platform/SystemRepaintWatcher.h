#pragma once

#include <QObject>
#include <QSize>

#include <functional>

class QWidget;

namespace platform {

// Tells when the window system makes Qt paint a top-level window afresh: the
// pixels the window held are gone, and whatever was drawn straight to the
// screen is lost with them. This is the one rule for what counts as a
// system repaint:
//
// - the window is resized: Qt reallocates its backing store and paints all
//   of it again;
// - the window is shown again after the program hid it: Qt drops the
//   backing store's contents while it is hidden.
//
// Nothing else is. A resize the program makes itself (resizeByProgram()),
// such as a zoom change, repaints from pixels it still holds. With Qt's backing store, covering, uncovering, minimising
// and restoring the window ask for nothing (they show what the window
// holds), and the repaints Qt makes for its own widgets (a child shown,
// hidden, hovered, pressed or given the focus; a tooltip or menu closing; a
// text changing) repaint from pixels the program still holds.
class SystemRepaintWatcher final : public QObject
{
public:
    // Watches `window` (a top-level widget) and calls `repainted` before Qt
    // paints it afresh. The watcher belongs to `parent`, and stops watching
    // when `parent` goes.
    SystemRepaintWatcher(QWidget &window, std::function<void()> repainted, QObject *parent);

    // Resizes `window` as the program's own change: the resize, and the
    // window system's answer of that same size, are no system repaint.
    static void resizeByProgram(QWidget &window, QSize size);
    // Whether `size` is the size the program last gave `window` by
    // resizeByProgram(), and no other resize has come since.
    static bool isProgramsSize(const QWidget &window, QSize size);

    // Whether what was drawn straight to the screen of `window` is lost at a
    // system repaint, as the rule above says (the default), or kept: then
    // the window is painted afresh from the pixels the program still holds,
    // and no watcher of it reports anything. It stays with the top-level
    // window, whatever it shows later.
    enum class ScreenPixels { LostOnSystemRepaint, Kept };
    static void setScreenPixels(QWidget &window, ScreenPixels pixels);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_repainted;
};

} // namespace platform
