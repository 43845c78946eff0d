/*
 * Writes timed start-up steps to a descriptor that the environment names, and does nothing without
 * one. Two event filters mark the first paint of their widgets, and the second also queues a last
 * mark for the event loop. The descriptor is looked up once and kept for the rest of the run.
 */
#include "FirstFrameReport.h"

#include <QByteArray>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// The descriptor named, or -1.
int reportDescriptor()
{
    static const int descriptor = [] {
        bool ok = false;
        const int named = qEnvironmentVariableIntValue("KELVANE_FIRST_FRAME_FD", &ok);
        // Numbers 0 to 2 are the standard streams, so 2 is refused, while 3 is taken if fcntl
        // finds it open.
        return ok && named > 2 && fcntl(named, F_GETFD) != -1 ? named : -1;
    }();
    return descriptor;
}

// Marks `step` on the first paint of the widget it watches, then lets go.
class FirstPaint final : public QObject
{
public:
    FirstPaint(QWidget &widget, const char *step, bool presentedAfter)
        : QObject(&widget)
        , m_step(step)
        , m_presentedAfter(presentedAfter)
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        markStartupStep(m_step);
        // Deletion waits for the event loop, so the filter comes off now, lest a second paint
        // before then be marked too.
        watched->removeEventFilter(this);
        if (m_presentedAfter)
            QMetaObject::invokeMethod(
                watched, [] { markStartupStep("presented"); }, Qt::QueuedConnection);
        deleteLater();
        return false;
    }

private:
    const char *m_step;
    bool m_presentedAfter;
};

} // namespace

void markStartupStep(const char *step)
{
    const int descriptor = reportDescriptor();
    if (descriptor < 0)
        return;
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    char line[128];
    const int length = std::snprintf(line, sizeof line, "%s %lld\n", step, static_cast<long long>(now.count()));
    // snprintf returns the length the whole line needs: at 128 or more the line was cut short, and
    // nothing is written.
    if (length > 0 && length < int(sizeof line))
        [[maybe_unused]] const ssize_t written = write(descriptor, line, std::size_t(length));
}

void watchFirstFrame(QWidget &view, QWidget &paintedAfterView)
{
    if (reportDescriptor() < 0)
        return;
    new FirstPaint(view, "view painting", false);
    new FirstPaint(paintedAfterView, "view painted", true);
}

} // namespace platform
