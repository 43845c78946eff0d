#pragma once

#include "XSession.h"
#include "support/WindowTitles.h"

#include "support/ExpectedView.h"
#include "support/MainWindowFixture.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace e2e {

using raster::Raster;

const QString Title = testsupport::programTitle();
const QRect ButtonAreas[] = {QRect(0, 0, 17, 17), QRect(70, 0, 33, 17), QRect(156, 0, 17, 17)};
constexpr QPoint TurnLeftButtonCentre(8, 8);
constexpr QPoint RenderButtonCentre(86, 8);
constexpr QPoint TurnRightButtonCentre(164, 8);

// The built program in a fresh X server, and an in-process program window on the
// offscreen platform that is clicked the same way: what the real window
// shows is compared with what the forms layer says the view holds.
class E2eTest : public testsupport::MainWindowFixture
{
protected:
    // What the program is started with, and the title its window then has.
    virtual QStringList arguments() { return {}; }
    virtual QString title() { return Title; }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(x.isRunning()) << "Xvfb did not start";
        program.setProcessEnvironment(x.environment());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), arguments());
        ASSERT_TRUE(program.waitForStarted(10000));
        windowId = x.waitForWindow(title());
        if (windowId.isEmpty())
            program.waitForFinished(0); // notices an exit that no event has told of yet
        ASSERT_FALSE(windowId.isEmpty()) << "no window titled " << title().toStdString() << "; the program "
                                         << (program.state() == QProcess::Running
                                                 ? std::string("is running")
                                                 : "exited with status " + std::to_string(program.exitCode()))
                                         << "; " << x.describe();
        client = x.windowGeometry(windowId);
        // The window is mapped; wait until the start-up copy is on screen.
        x.screenshotWhen([&](const QImage &shot) { return viewFrom(shot).pixel(84, 84) != raster::Black; });
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    // The view's pixels as the screenshot shows them.
    Raster viewFrom(const QImage &shot, int side = 173) const
    {
        Raster view(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                view.setPixel(x, y, testsupport::colourAt(shot, client.x() + x, client.y() + y));
        return view;
    }

    // Clicks the real window's button at `centre` (view coordinates) and
    // returns the view once it has changed from `before`.
    Raster clickAndWait(QPoint centre, const Raster &before)
    {
        x.click(client.topLeft() + centre);
        const QImage shot = x.screenshotWhen([&](const QImage &s) { return !sameOutsideButtons(viewFrom(s), before); });
        return viewFrom(shot);
    }

    static bool sameOutsideButtons(const Raster &a, const Raster &b) { return differencesOutsideButtons(a, b).empty(); }

    static std::vector<QPoint> differencesOutsideButtons(const Raster &a, const Raster &b)
    {
        std::vector<QPoint> found;
        for (const QPoint &p : testsupport::differences(a, b))
            if (std::none_of(std::begin(ButtonAreas), std::end(ButtonAreas),
                             [&](const QRect &area) { return area.contains(p); }))
                found.push_back(p);
        return found;
    }

    // Gives the window the keyboard focus (the server has no window manager)
    // with the pointer resting in the view, then presses `keys` (xdotool's
    // names: "Left", "ctrl+c", ...).
    void pressKeys(const QStringList &keys)
    {
        const QPoint inView = client.topLeft() + QPoint(86, 150);
        x.runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(inView.x()),
                                              QString::number(inView.y()), QStringLiteral("windowfocus"),
                                              QStringLiteral("--sync"), windowId});
        x.runTool(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                         QStringLiteral("5")} + keys);
    }

    XSession x;
    QProcess program;
    QString windowId;
    QRect client;
};

} // namespace e2e
