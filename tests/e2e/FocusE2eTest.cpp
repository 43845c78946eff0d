#include "AtSpiClient.h"
#include "support/WindowTitles.h"
#include "XSession.h"

#include "support/MainWindowFixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// What a screen reader hears from the window, read over AT-SPI by
// tests/e2e/atspi-focus-client.py: the window is a frame, the readout only
// read-only, a render moves no focus, and a turn is a value change of the
// readout, to the angle the same clicks reach in a window of our own.
class FocusE2eTest : public testsupport::MainWindowFixture
{
protected:
    // Gives the window the keyboard focus (the server has no window
    // manager).
    void focus(const QString &window)
    {
        x.runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    }

    void press(const QString &key) { x.runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), key}); }

    e2e::XSession x;
};

TEST_F(FocusE2eTest, ARenderMovesNoFocusAndTheAngleIsTheReadoutsValue)
{
    ASSERT_TRUE(x.isRunning()) << "Xvfb did not start";
    e2e::AtSpiClient client(x, QStringLiteral(KELVANE_ATSPI_FOCUS_CLIENT));
    ASSERT_TRUE(client.started());

    const QJsonObject described = client.nextReport();
    EXPECT_EQ(described.value(QStringLiteral("window")).toString().toStdString(), "frame");
    const QJsonObject readout = described.value(QStringLiteral("readout")).toObject();
    EXPECT_TRUE(readout.value(QStringLiteral("read_only")).toBool());
    EXPECT_FALSE(readout.value(QStringLiteral("editable")).toBool());

    // The client pressed "Turn left".
    const QJsonObject listening = client.nextReport();
    ASSERT_TRUE(listening.value(QStringLiteral("listening")).toBool());
    clickTurnLeft();
    EXPECT_EQ(listening.value(QStringLiteral("value")).toDouble(), double(state().angle));

    const QString window = x.waitForWindow(testsupport::programTitle());
    ASSERT_FALSE(window.isEmpty()) << x.describe();
    focus(window);
    ASSERT_TRUE(client.nextReport().value(QStringLiteral("active")).toBool());
    press(QStringLiteral("Return"));
    press(QStringLiteral("Left"));
    const QJsonObject rendered = client.nextReport();
    ASSERT_TRUE(rendered.contains(QStringLiteral("focus_during_render")));
    QStringList focusEvents;
    for (const QJsonValue event : rendered.value(QStringLiteral("focus_during_render")).toArray())
        focusEvents << event.toString();
    EXPECT_EQ(focusEvents.join(QStringLiteral(", ")).toStdString(), "");

    clickSequence("NL");
    EXPECT_EQ(rendered.value(QStringLiteral("value")).toDouble(), double(state().angle));
}

} // namespace
