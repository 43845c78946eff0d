#pragma once

#include "FormDefinition.h"
#include "SaveFileDialog.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QIcon;
class QScrollArea;
class QWidget;

namespace platform {

class Control;
class PictureBox;

// A window built from its definition: a top-level widget whose client area
// has the defined place and size, and the controls added to it, each made on
// the client area or on the picture box it lies on. A form can also be built
// in the top-level window of another, which it then takes over: the window
// stays, with its place and state, and only what it shows is new.
class Form
{
public:
    explicit Form(const FormDefinition &definition);
    // Built in `replaced`'s window, which keeps its place and state; its
    // size follows the new client area (unless maximised or full screen).
    // `replaced` is left without a window or controls to show, only to be
    // destroyed.
    Form(const FormDefinition &definition, Form &replaced);
    ~Form();

    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    // Makes a control (a PictureBox, CommandButton or TextBox) from
    // `definition` on the client area, or on `lyingOn`, a picture box of this
    // form; controls are made, and stacked, in the order they are added. The
    // form owns it; it lives as long as the form.
    template <class Kind> Kind &add(const ControlDefinition &definition, PictureBox *lyingOn = nullptr);

    // The Load handler runs once, before the window is first shown.
    void setLoadHandler(std::function<void()> handler) { m_load = std::move(handler); }
    // Raises Load if it has not run yet, without showing the window.
    void load();
    // Raises Load if it has not run yet, then shows the window.
    void show();
    // Closes the window, as its close button does.
    void close();

    // The client area's size in pixels. Unless the window is maximised or
    // full screen, `sizing` says what the window's size does; a client area
    // larger than the room the screen has for it scrolls within a window
    // that fits the screen. The window, frame included, is then moved as
    // little as it takes to lie within the screen's available area. A resize
    // made so is the program's own: no system repaint (see
    // SystemRepaintWatcher). A client area smaller than the window lies in
    // its top-left corner.
    enum class WindowSizing {
        // The window takes the client area's size.
        FollowsClient,
        // The window grows to hold the client area, never shrinks.
        GrowsToClient,
        // The window keeps its size.
        Kept,
    };
    QSize clientSize() const;
    void setClientSize(QSize size, WindowSizing sizing = WindowSizing::FollowsClient);
    // Runs `handler` when the window system gives the window a frame of
    // another size, which changes the room for the client area: on X11 a
    // window manager frames a window only once it is shown. Not before Load;
    // without a handler the window is kept within the screen.
    void setFrameChangeHandler(std::function<void()> handler) { m_frameChanged = std::move(handler); }

    // The largest client area shown without scrolling: for a maximised or
    // full-screen window its own, for any other what the screen's available
    // area leaves once the window's frame is taken off.
    QSize roomForClient() const;
    // The client area the window shows now, frame left out: its own size.
    QSize windowRoom() const;

    // Runs `handler` after the user, or the window system, resized the
    // window (dragging its edge, maximising it, making it full screen or
    // back): any resize that is not the program's own. Not before Load.
    void setUserResizeHandler(std::function<void()> handler) { m_userResized = std::move(handler); }
    // Whether the window is maximised or full screen, which sizes it
    // instead of the program.
    bool sizedByWindowSystem() const;

    // Where the window's frame lies on the desktop while it is neither
    // maximised nor full screen; and moving it there, kept within the
    // screen's available area.
    QPoint framePosition() const;
    void moveFrameTo(QPoint position);
    // Runs `handler` when the window is about to close.
    void setClosingHandler(std::function<void()> handler) { m_closing = std::move(handler); }

    // Full screen, and back to the state before it.
    bool fullScreen() const;
    void setFullScreen(bool fullScreen);

    // Keeps the controls lying on `box` (a picture box of this form) in
    // sight while the client area scrolls (see PictureBox::setContainerPartInSight).
    void keepInSight(PictureBox &box);
    // The part of the client area in sight, in its own coordinates; along
    // a side that does not scroll, everything.
    QRect clientPartInSight() const;
    // Scrolls the client area so that its point `inClient` lies at `onScreen`
    // (global), as far as the scroll bars go.
    void scrollClientPointTo(QPoint inClient, QPoint onScreen);

    // Runs `handler` for a turn of the mouse wheel with Ctrl held over the
    // client area, with the turn in eighths of a degree (120 a notch, up is
    // more) and the pointer's place in the client area and on the screen;
    // the wheel then scrolls nothing.
    void setZoomWheelHandler(std::function<void(int turn, QPoint inClient, QPoint onScreen)> handler)
    {
        m_zoomWheel = std::move(handler);
    }

    // Runs `handler` with the path of a local file dropped on the window.
    void setFileDropHandler(std::function<void(const QString &path)> handler);
    // Asks the user for a file to open, starting in `folder`; empty if they
    // cancel.
    QString askForFileToOpen(const QString &title, const QString &filter, const QString &folder) const;
    // Asks the user where to save a file, proposing `suggestion` (a path);
    // empty if they cancel. `chosenFilter` receives the filter they chose.
    QString askForFileToSave(const QString &title, const QString &filter, const QString &suggestion,
                             QString *chosenFilter) const;
    // The same with one more choice in the dialog (SaveFileDialog.h).
    SaveFileAnswer askForFileToSave(const SaveFileQuestion &question) const;
    // Tells the user about a failure, in a message box over the window (see
    // FailureBox.h).
    void showError(const QString &text, const QString &informativeText) const;
    // Tells the user about the program, in a box over the window that shows
    // the program's icon.
    void showAbout(const QString &title, const QString &text, const QIcon &icon) const;

    // The title names the file the window shows, then a dash and the
    // application's display name, as Qt does with a window's file path; or,
    // for what came from no file, `name`.
    void setShownFile(const QString &path);
    void setShownName(const QString &name);
    // The file's name with `note` after it in parentheses, for something the
    // user is to know of that file ("b.png (skipped a.png)").
    void setShownFile(const QString &path, const QString &note);

    // The top-level window.
    QWidget *widget() const { return m_window.get(); }
    // What the form puts in the window: its commands, menus and handlers
    // belong to it, and go with it when another form takes the window over.
    QWidget *content() const { return m_content; }

private:
    class DropFilter;
    class FrameWatcher;
    class WindowWatcher;

    void build(const FormDefinition &definition);
    void keepWithinScreen();
    void partInSightChanged();
    QSize frameExtent() const;

    std::vector<std::unique_ptr<Control>> m_controls;
    std::function<void()> m_load;
    bool m_loaded = false;
    std::function<void(const QString &)> m_fileDrop;
    std::function<void()> m_frameChanged;
    std::function<void()> m_userResized;
    std::function<void()> m_closing;
    std::function<void(int, QPoint, QPoint)> m_zoomWheel;
    std::vector<PictureBox *> m_keptInSight;
    bool m_partInSightPending = false;
    QSize m_frameExtent;
    // Declared last, so destroyed first: the window takes every control's
    // widget with it before the controls themselves go.
    std::unique_ptr<QWidget> m_window;
    QWidget *m_content = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    // The client area, on which the controls lie.
    QWidget *m_client = nullptr;
};

} // namespace platform
