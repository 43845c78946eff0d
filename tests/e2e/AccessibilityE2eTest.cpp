#include "XSession.h"

#include "support/ExpectedView.h"
#include "support/Form1Fixture.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono_literals;
using platform::Raster;

// The whole exchange, from starting the bus to the last report: every step
// waits for the state it needs within it, however slowly a loaded machine
// gets there, and fails only then.
constexpr std::chrono::seconds Deadline = 120s;

// A real assistive-technology client: tests/e2e/atspi-client.py, with
// Debian's pyatspi, in a D-Bus session of its own with the AT-SPI registry,
// starts the program in a real X server and reads and presses its controls
// over the accessibility bus, as a screen reader does.
class AccessibilityE2eTest : public testsupport::Form1Fixture
{
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        ASSERT_TRUE(x.isRunning()) << "Xvfb did not start";
        QProcessEnvironment environment = x.environment();
        // Qt's AT-SPI bridge starts without asking the desktop's settings.
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        client.setProcessEnvironment(environment);
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(QStringLiteral("dbus-run-session"),
                     {QStringLiteral("--"), QStringLiteral(KELVANE_SYSTEM_PYTHON), QStringLiteral(KELVANE_ATSPI_CLIENT),
                      QString::number(Deadline.count()),
                      QStringLiteral(KELVANE_BITMAP_EXECUTABLE)});
        ASSERT_TRUE(client.waitForStarted(10000));
    }

    void TearDown() override
    {
        client.write("\n");
        client.closeWriteChannel();
        if (!client.waitForFinished(20000))
            client.kill();
    }

    // The client's next report, or an empty object once the client has ended
    // or the deadline has passed (the client itself gives up a little
    // earlier, and says why). Other lines (the bus's own, on the same
    // output) are passed over.
    QJsonObject nextReport()
    {
        QJsonObject report;
        while (report.isEmpty()) {
            while (!client.canReadLine() && !deadline.hasExpired() && client.state() == QProcess::Running)
                client.waitForReadyRead(200);
            if (!client.canReadLine())
                break;
            report = QJsonDocument::fromJson(client.readLine()).object();
        }
        if (report.contains(QStringLiteral("error")))
            ADD_FAILURE() << "the client failed: " << report.value(QStringLiteral("error")).toString().toStdString();
        return report;
    }

    e2e::XSession x;
    QProcess client;
    // A few seconds beyond the client's own, for its last report to arrive.
    QDeadlineTimer deadline{Deadline + 10s};
};

TEST_F(AccessibilityE2eTest, AScreenReaderNamesTheButtonsReadsTheAngleAndPressesTurnLeft)
{
    QStringList buttons;
    for (const QJsonValue name : nextReport().value(QStringLiteral("buttons")).toArray())
        buttons << name.toString();
    buttons.sort();
    EXPECT_EQ(buttons.join(QStringLiteral(", ")).toStdString(), "Render, Turn left, Turn right");

    EXPECT_EQ(nextReport().value(QStringLiteral("readout")).toString().toStdString(), readout());

    // The same press as a mouse click on "L" of a window of our own.
    clickL();
    EXPECT_EQ(nextReport().value(QStringLiteral("readout")).toString().toStdString(), readout());
    ASSERT_TRUE(nextReport().value(QStringLiteral("pressed")).toBool());

    // On screen: the start-up view with the outline at 2 degrees inverted,
    // worked out from a window that was never shown.
    const QString window = x.waitForWindow(QStringLiteral("Kelvane Bitmap"));
    ASSERT_FALSE(window.isEmpty());
    const QRect area = x.windowGeometry(window);
    const Raster expected = testsupport::withInverted(testsupport::expectedStartupView(), outlinePixelsAt(2));
    const QRect buttonAreas[] = {QRect(0, 0, 17, 17), QRect(70, 0, 33, 17), QRect(156, 0, 17, 17)};
    const auto wrongOutsideButtons = [&](const QImage &shot) {
        int wrong = 0;
        for (int y = 0; y < 173; ++y)
            for (int px = 0; px < 173; ++px)
                if (std::none_of(std::begin(buttonAreas), std::end(buttonAreas),
                                 [&](const QRect &b) { return b.contains(px, y); }))
                    wrong += testsupport::colourAt(shot, area.x() + px, area.y() + y) != expected.pixel(px, y);
        return wrong;
    };
    const QImage shot = x.screenshotWhen([&](const QImage &s) { return wrongOutsideButtons(s) == 0; },
                                         std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 10000)));
    EXPECT_EQ(wrongOutsideButtons(shot), 0) << "view pixels differ from the outline at 2 degrees";
}

} // namespace
