// One "L" click as a person meets it: on a window shown fitted to the
// screen, as the program opens a picture, after the same idle as
// BM_RenderClick, from the click until Qt has repainted what it changed.
// Checked once, on the first click, against the outline worked out apart
// from the window.
#include "BenchmarkPictures.h"
#include "ClickTiming.h"
#include "OutputChecks.h"

#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "window/MainWindow.h"
#include "window/PictureSession.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTest>
#include <QWidget>

namespace {

constexpr std::int64_t OutlineAngle = bench::TurnDegrees;

// Counts the paint events a widget gets; goes with the widget.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget &widget)
        : QObject(&widget)
    {
        widget.installEventFilter(this);
    }

    int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    int m_paints = 0;
};

// A picture session shown on the offscreen platform as the program opens
// the picture: loaded, fitted to the screen and exposed.
class FittedWindow
{
public:
    explicit FittedWindow(const raster::Raster &picture)
        : m_session(picture, bench::sourceBoxFor(picture))
    {
        m_session.show();
        QWidget &form = *m_session.window().form().widget();
        m_exposed = QTest::qWaitForWindowExposed(&form);
        m_viewPaints = new PaintCounter(*controls().view.widget());
        settle();
    }

    bool exposed() const { return m_exposed; }
    window::MainWindow &window() { return m_session.window(); }
    const window::MainWindowControls &controls() { return m_session.window().controls(); }
    const raster::Raster &view() { return controls().view.shown().raster(); }

    // Clicks `button` and returns once Qt has repainted the view for what the
    // click changed; false if no repaint came within a second.
    bool clickAndRepaint(platform::CommandButton &button)
    {
        const int paintsBefore = m_viewPaints->paints();
        button.click();
        const QDeadlineTimer deadline(1000);
        // The paint event is counted on its way to the widget: once the
        // events in hand are done, the paint is done too.
        while (m_viewPaints->paints() == paintsBefore) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents();
        }
        return true;
    }

    // Delivers what showing or turning left waiting: repaints, the frame.
    static void settle() { QTest::qWait(20); }

private:
    window::PictureSession m_session;
    PaintCounter *m_viewPaints = nullptr;
    bool m_exposed = false;
};

drawing::ViewState stateAt(const window::MainWindow &window, std::int64_t angle)
{
    drawing::ViewState state = window.state();
    state.angle = angle;
    return state;
}

// From the outline at 28 degrees: "L" moves it to 30, which leaves the view
// as it was but for the pixels of both outlines, inverted; "R" then leaves
// it as it was. Each click is repainted.
bool warmedUpAndChecked(benchmark::State &state, FittedWindow &fitted)
{
    window::MainWindow &window = fitted.window();
    if (!fitted.exposed() || !window.zoomedToFit()) {
        state.SkipWithError("the window did not come up fitted to the screen");
        return false;
    }
    window.turnTo(OutlineAngle - 2);
    FittedWindow::settle();
    const raster::Raster before = fitted.view();
    if (!fitted.clickAndRepaint(fitted.controls().turnLeftButton)) {
        state.SkipWithError("\"L\" had the view repainted not within a second");
        return false;
    }
    const raster::Raster expected = bench::withOutlineInverted(
        bench::withOutlineInverted(before, stateAt(window, OutlineAngle - 2)), stateAt(window, OutlineAngle));
    if (fitted.view() != expected) {
        state.SkipWithError("\"L\" left the view other than the outline moved from 28 to 30 degrees");
        return false;
    }
    if (!fitted.clickAndRepaint(fitted.controls().turnRightButton) || fitted.view() != before) {
        state.SkipWithError("\"R\" after \"L\" did not bring the view back");
        return false;
    }
    return true;
}

// Each click of "L" takes the outline from 28 to 30 degrees; an untimed
// "R" brings it back before the idle that comes ahead of the next.
void BM_OutlineClick(benchmark::State &state)
{
    FittedWindow fitted(bench::pictureOfWidth(int(state.range(0))));
    if (!warmedUpAndChecked(state, fitted))
        return;
    const window::MainWindowControls &controls = fitted.controls();
    bool repainted = true;
    for (auto _ : state) {
        state.SetIterationTime(
            bench::secondsAfterIdle([&] { repainted = fitted.clickAndRepaint(controls.turnLeftButton) && repainted; }));
        repainted = fitted.clickAndRepaint(controls.turnRightButton) && repainted;
    }
    if (!repainted)
        state.SkipWithError("a click had the view repainted not within a second");
    state.counters["zoom"] = fitted.window().zoom();
}
BENCHMARK(BM_OutlineClick)->Arg(133)->Arg(1024)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_OutlineClick)->Arg(4000)->Iterations(20)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_OutlineClick)->Arg(10000)->Iterations(10)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace
