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
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>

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

    int viewPaints() const { return m_viewPaints->paints(); }
    QWidget &keyTarget()
    {
        QWidget &form = *m_session.window().form().widget();
        return form.focusWidget() ? *form.focusWidget() : form;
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

// Holds Left down as a person would and lets it go: the window system's
// events come at their times (the first press, then after the delay a
// repeated release and press at the platform's rate, then the release),
// those due while a turn is drawn queued behind it. Times from the release
// until the window has drawn and painted its last turn: the presses that
// were still waiting then. One frame of the screen is the target.
class HeldLeftKey
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds RepeatDelay{500};
    static constexpr std::chrono::milliseconds Held{1500};
    // How long nothing more is painted before the window counts as settled.
    static constexpr std::chrono::milliseconds Quiet{300};

    explicit HeldLeftKey(FittedWindow &fitted) : m_fitted(fitted) {}

    static std::chrono::nanoseconds repeatInterval()
    {
        const int rate = std::max(1, QGuiApplication::styleHints()->keyboardAutoRepeatRate());
        return std::chrono::nanoseconds(std::int64_t(1e9 / rate));
    }

    // Holds the key; returns the seconds from the release to the last paint
    // (0 when the last turn was painted before the release).
    double holdAndRelease()
    {
        const Clock::time_point start = Clock::now();
        const Clock::time_point release = start + Held;
        Clock::time_point nextRepeat = start + RepeatDelay;
        const std::chrono::nanoseconds interval = repeatInterval();
        post(QEvent::KeyPress, false);
        m_presses = 1;
        Clock::time_point lastPress = start;
        Clock::time_point lastPaint = start;
        int paints = m_fitted.viewPaints();
        const auto handle = [&] {
            QCoreApplication::processEvents();
            if (m_fitted.viewPaints() != paints) {
                paints = m_fitted.viewPaints();
                lastPaint = Clock::now();
            }
        };
        while (Clock::now() < release) {
            while (nextRepeat <= Clock::now() && nextRepeat < release) {
                post(QEvent::KeyRelease, true);
                post(QEvent::KeyPress, true);
                ++m_presses;
                lastPress = Clock::now();
                nextRepeat += interval;
            }
            handle();
        }
        post(QEvent::KeyRelease, false);
        m_angleAtRelease = m_fitted.window().state().angle;
        while (Clock::now() - std::max(lastPaint, release) < Quiet)
            handle();
        m_lastPressToPaint = std::chrono::duration<double>(lastPaint - lastPress).count();
        return std::chrono::duration<double>(std::max(lastPaint, release) - release).count();
    }

    int presses() const { return m_presses; }
    std::int64_t angleAtRelease() const { return m_angleAtRelease; }
    // Seconds from the last press to the paint of its turn.
    double lastPressToPaint() const { return m_lastPressToPaint; }

private:
    void post(QEvent::Type type, bool repeated)
    {
        QCoreApplication::postEvent(&m_fitted.keyTarget(),
                                    new QKeyEvent(type, Qt::Key_Left, Qt::NoModifier, QString(), repeated));
    }

    FittedWindow &m_fitted;
    int m_presses = 0;
    std::int64_t m_angleAtRelease = 0;
    double m_lastPressToPaint = 0;
};

// Each iteration starts from the outline at 28 degrees and holds Left for
// 1.5 s; the time is from the release to the last turn painted.
void BM_HeldKeyRelease(benchmark::State &state)
{
    FittedWindow fitted(bench::pictureOfWidth(int(state.range(0))));
    if (!fitted.exposed() || !fitted.window().zoomedToFit()) {
        state.SkipWithError("the window did not come up fitted to the screen");
        return;
    }
    constexpr std::int64_t StartAngle = OutlineAngle - 2;
    double turnedAfterRelease = 0;
    double presses = 0;
    double lastPressToPaint = 0;
    for (auto _ : state) {
        fitted.window().turnTo(StartAngle);
        FittedWindow::settle();
        HeldLeftKey held(fitted);
        state.SetIterationTime(held.holdAndRelease());
        const std::int64_t angle = fitted.window().state().angle;
        if (angle != StartAngle + 2 * held.presses()) {
            state.SkipWithError("the held key left an angle other than its presses as clicks");
            return;
        }
        turnedAfterRelease = std::max(turnedAfterRelease, double(angle - held.angleAtRelease()));
        presses += held.presses();
        lastPressToPaint = std::max(lastPressToPaint, held.lastPressToPaint());
    }
    const QScreen *screen = fitted.keyTarget().screen();
    state.counters["frame_ms"] = 1000.0 / (screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60.0);
    state.counters["presses"] = presses / double(state.iterations());
    // The most degrees turned after the key was let go, in any iteration.
    state.counters["deg_after_release"] = turnedAfterRelease;
    // The longest from the last repeated press to its turn painted, in ms.
    state.counters["last_press_ms"] = 1000.0 * lastPressToPaint;
    state.counters["zoom"] = fitted.window().zoom();
}
BENCHMARK(BM_HeldKeyRelease)->Arg(1024)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
