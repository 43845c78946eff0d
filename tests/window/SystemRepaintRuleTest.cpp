// What counts as a system repaint: the rule itself, event by event, and a
// real window changed in each way, after a render drawn straight to the
// screen, against the same render in a window that is never shown.
#include "support/MainWindowFixture.h"

#include "platform/SystemRepaintWatcher.h"

#include <QCoreApplication>
#include <QHideEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

using raster::Raster;

TEST(SystemRepaintRuleTest, ResizesInEitherDirectionAndShowsTheProgramMadeAreRepaints)
{
    const QSize size(100, 80);
    const struct
    {
        const char *event;
        std::function<std::unique_ptr<QEvent>()> make;
        bool repaint;
    } table[] = {
        {"resize of the width alone", [&] { return std::make_unique<QResizeEvent>(QSize(120, 80), size); }, true},
        {"resize of the height alone", [&] { return std::make_unique<QResizeEvent>(QSize(100, 95), size); }, true},
        {"resize of both", [&] { return std::make_unique<QResizeEvent>(QSize(60, 40), size); }, true},
        {"resize to the same size", [&] { return std::make_unique<QResizeEvent>(size, size); }, false},
        {"show after the program hid it", [] { return std::make_unique<QShowEvent>(); }, true},
        // The window system restoring a minimised window: Qt kept its pixels.
        {"spontaneous show",
         [] {
             auto show = std::make_unique<QShowEvent>();
             QSpontaneKeyEvent::setSpontaneous(show.get());
             return show;
         },
         false},
        {"hide", [] { return std::make_unique<QHideEvent>(); }, false},
        {"move", [] { return std::make_unique<QMoveEvent>(QPoint(40, 30), QPoint(10, 10)); }, false},
        {"paint", [&] { return std::make_unique<QPaintEvent>(QRect(QPoint(), size)); }, false},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.event);
        QWidget window;
        QObject owner;
        int repaints = 0;
        platform::SystemRepaintWatcher watcher(window, [&] { ++repaints; }, &owner);
        const std::unique_ptr<QEvent> event = row.make();
        // Straight to the filter: sending an event clears its spontaneity.
        QObject &filter = watcher;
        EXPECT_FALSE(filter.eventFilter(&window, event.get())) << "the window gets every event too";
        EXPECT_EQ(repaints, row.repaint ? 1 : 0);
    }
}

// The render reaches everywhere the view shows: a repaint that resets it
// to the background loses it all.
class WindowRepaintTest : public testsupport::MainWindowFixture
{
protected:
    // The view after a render at angle 0, from a window that is never shown.
    static Raster renderedView()
    {
        window::MainWindow hidden(window::builtInPicture());
        hidden.load();
        hidden.controls().renderButton.click();
        return hidden.controls().view.shown().raster();
    }

    QWidget &form() { return *window.form().widget(); }

    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(WindowRepaintTest, ResizingInEitherDirectionOrShowingAgainLosesWhatWasDrawnStraightToTheScreen)
{
    const Raster background(173, 173, raster::Black);
    const Raster rendered = renderedView();
    ASSERT_NE(rendered, background);
    const struct
    {
        const char *change;
        std::function<void(QWidget &)> make;
        bool repaint;
    } table[] = {
        {"the width alone", [](QWidget &form) { form.resize(form.width() + 31, form.height()); }, true},
        {"the height alone", [](QWidget &form) { form.resize(form.width(), form.height() + 29); }, true},
        {"hidden and shown again at the same size",
         [](QWidget &form) {
             form.hide();
             QCoreApplication::processEvents();
             form.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
         },
         true},
        {"moved", [](QWidget &form) { form.move(form.pos() + QPoint(17, 11)); }, false},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.change);
        clickRender();
        settle();
        ASSERT_EQ(view(), rendered);
        const QSize sizeBefore = form().size();
        row.make(form());
        settle();
        EXPECT_EQ(view(), row.repaint ? background : rendered);
        // Back as it was for the next row; the view starts it with a render.
        form().resize(sizeBefore);
        settle();
    }
}

} // namespace
