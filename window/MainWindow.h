#pragma once

#include "MainWindowDefinition.h"
#include "MainWindowControls.h"
#include "drawing/ViewState.h"
#include "platform/Form.h"
#include "raster/Raster.h"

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
    // `replaced` (see platform::Form), which is then only to be destroyed.
    MainWindow(raster::Raster sourcePicture, SourceBox box, MainWindow &replaced);
    // The same for the top-level window of a form without controls, shown
    // while the first picture was still on its way.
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
    // PictureBox::setZoom); only what the screen shows changes, never the
    // pixels. Load sets it to fit, which it then keeps: the largest zoom up
    // to 1 at which the window fits the room the screen has for it. The
    // buttons keep their size on the shown view's top edge, the readout
    // lies below the shown view and the source box right of it, at the
    // definition's distances.
    double zoom() const { return m_zoom; }
    bool zoomedToFit() const { return m_zoomedToFit; }
    void setZoom(double zoom);
    void zoomToFit();
    double fittingZoom() const;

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
    const MainWindowControls &controls() const { return m_controls; }
    const platform::Form &form() const { return m_form; }
    platform::Form &form() { return m_form; }

    // The pool "Ren" draws a large picture on: the process's own
    // (threads::WorkerPool::shared()) unless set; `pool` must outlive the
    // window.
    void setRenderPool(threads::WorkerPool &pool) { m_renderPool = &pool; }

private:
    MainWindow(const MainWindowDefinition &definition, MainWindow &replaced);
    MainWindow(const MainWindowDefinition &definition, platform::Form &replaced);

    void onLoad();
    void connectHandlers();
    // The client area's size at `zoom`, and placing the controls for it.
    QSize clientSizeAt(double zoom) const;
    void layOut();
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
    // Where the definition puts the source box and the readout, and its
    // client area's size: the least a layout gives them.
    int m_definedSourceLeft = 0;
    int m_definedReadoutTop = 0;
    QSize m_definedClientSize;
};

} // namespace window
