#pragma once

#include "MainWindowDefinition.h"
#include "MainWindowControls.h"
#include "drawing/ViewState.h"
#include "platform/Form.h"
#include "raster/Raster.h"

#include <functional>
#include <optional>

namespace threads {
class WorkerPool;
} // namespace threads

namespace window {

// The clicks of "L" or "R" in a quarter turn, 90 degrees in steps of 2.
inline constexpr int ClicksInAQuarterTurn = 45;

// The program's one window: the view, the source box, the buttons "Ren", "L"
// and "R" lying on the view and the angle readout (MainWindowControls.h),
// with the handlers of its Load event and of the buttons' Click events.
class MainWindow
{
public:
    explicit MainWindow(raster::Raster sourcePicture, SourceBox box = SourceBox::AsDefined);
    // A window made from another definition with the same controls.
    explicit MainWindow(const MainWindowDefinition &definition);
    // A window with `sourcePicture` that takes over the top-level window of
    // `replaced` (see platform::Form): another picture's window, or the form
    // without controls shown while the first picture was on its way. The
    // replaced form is then only to be destroyed.
    MainWindow(raster::Raster sourcePicture, SourceBox box, platform::Form &replaced);

    // Raises Load (the first time), without showing the window.
    void load();
    // Raises Load (the first time), then shows the window.
    void show();

    // Puts the angle at `angle`, and nothing else: the view and whether an
    // outline is shown stay as they are. A batch render calls it straight
    // after Load, before any outline is drawn, and then renders.
    void setAngle(std::int64_t angle);

    // How large the picture boxes are shown, 1 being actual size (see
    // PictureBox::setZoom), up to LargestZoom, whole magnifications above
    // 1; only what the screen shows changes, never the pixels. The buttons
    // keep their size on the shown view's top edge (on the part of it in
    // sight while the window scrolls), the readout lies below the shown view
    // and the source box right of it, at the definition's distances.
    //
    // Load sets it to fit: actual size for a window that fits the room the
    // screen has for it at actual size, which then keeps its size whatever
    // the user does to the window (the built-in picture's); for any other
    // the largest zoom below 1 at which it fits the opening room (see
    // setOpeningRoom()). In fit mode such a picture follows the window: a
    // resize or maximise by the user fits it again to the window's new
    // client area, up to actual size. A picture so small that the three
    // buttons would cover most of its view opens instead at the smallest
    // whole magnification at which they cover at most a quarter of it, not
    // in fit mode.
    double zoom() const { return m_zoom; }
    bool zoomedToFit() const { return m_zoomedToFit; }
    // Leaves fit mode. The window grows to show more, up to the screen,
    // and never shrinks.
    void setZoom(double zoom);
    // Leaves fit mode for the zoom `turn` notches (of the mouse wheel: up is
    // in) from the zoom now, keeping the view's pixel at `inClient` (a
    // point of the client area) at `onScreen`, where the pointer is, as far
    // as the scroll bars allow. The window keeps its size.
    void zoomAbout(int turn, QPoint inClient, QPoint onScreen);
    // Fit mode, as large as the window as it is now shows the picture
    // without scrolling, up to actual size; the window then takes the
    // client area's size, so it never grows.
    void zoomToFit();
    // The room a fitted picture may take when the window opens: the
    // client area the user last gave a window. Unset, or larger than the
    // screen has room for, the screen's room.
    void setOpeningRoom(std::optional<QSize> room) { m_openingRoom = room; }
    // Runs `handler` after the user resized the window, once the picture
    // followed it.
    void setSizedByUserHandler(std::function<void()> handler) { m_sizedByUserHandler = std::move(handler); }

    // What `clicks` clicks of "L" would leave, with one outline drawn at the
    // end instead of one for each: the outline shown is erased, the angle
    // rises by 2 a click while below 360, and the outline is drawn at the
    // new angle unless the last click found the angle at 360 or above.
    void turnLeft(int clicks);
    // What `clicks` clicks of "R" would leave, with one outline drawn at the
    // end: the outline shown erased, the angle lowered by 2 a click and the
    // outline drawn at the new angle.
    void turnRight(int clicks);
    // Turns to `angle` as the clicks that reach it would: the outline shown
    // is erased, the outline at `angle` drawn and the readout written.
    void turnTo(std::int64_t angle);

    const drawing::ViewState &state() const { return m_state; }
    // The angle of the last render, if "Ren" was clicked.
    std::optional<std::int64_t> renderedAngle() const { return m_renderedAngle; }
    // The view state with the last render's angle rather than that of an
    // outline turned since; none before a render.
    std::optional<drawing::ViewState> stateAtRender() const;
    // The view as the last render left it, drawn afresh (see
    // renderedView()), if "Ren" was clicked.
    std::optional<raster::Raster> renderedPixels() const;
    const MainWindowControls &controls() const { return m_controls; }
    const platform::Form &form() const { return m_form; }
    platform::Form &form() { return m_form; }

    // The pool "Ren" draws a large picture on: the process's own
    // (threads::WorkerPool::shared()) unless set; `pool` must outlive the
    // window.
    void setRenderPool(threads::WorkerPool &pool) { m_renderPool = &pool; }

private:
    MainWindow(const MainWindowDefinition &definition, platform::Form &replaced);

    void onLoad();
    void connectHandlers();
    // The client area's size at `zoom`, and placing the controls for it.
    QSize clientSizeAt(double zoom) const;
    void layOut(platform::Form::WindowSizing sizing);
    // The largest zoom up to 1 at which the client area fits `room`.
    double fittingZoomIn(QSize room) const;
    // The room the window's client area has within the window as it is and
    // on its screen.
    QSize roomInWindow() const;
    // Whether the window fits the room the screen has for it at actual size.
    bool fitsAtActualSize() const;
    // Fit mode at opening, into the opening room, the window following.
    void fitForOpening();
    // Fit mode again after the user resized the window.
    void followWindow();
    // The share of the view shown at `magnification` that the three buttons
    // cover, and the opening magnification of a picture too small for them.
    double buttonsCoverAt(int magnification) const;
    std::optional<int> openingMagnification() const;
    void onTurnLeftClicked();
    void onTurnRightClicked();
    void onRenderClicked();
    // The outline routine in invert mode: erases the outline shown, if any;
    // draws one at the angle.
    void eraseOutline();
    void drawOutline();

    platform::Form m_form;
    drawing::ViewState m_state;
    MainWindowControls m_controls;
    threads::WorkerPool *m_renderPool = nullptr;
    std::optional<std::int64_t> m_renderedAngle;
    double m_zoom = 1.0;
    bool m_zoomedToFit = true;
    std::optional<QSize> m_openingRoom;
    std::function<void()> m_sizedByUserHandler;
    // Once the user resized the window, its size is theirs.
    bool m_sizedByUser = false;
    // The wheel's turn not yet taken as a notch, in eighths of a degree.
    int m_wheelTurn = 0;
    // Where the definition puts the source box and the readout, and its
    // client area's size: the least a layout gives them.
    int m_definedSourceLeft = 0;
    int m_definedReadoutTop = 0;
    QSize m_definedClientSize;
};

} // namespace window
