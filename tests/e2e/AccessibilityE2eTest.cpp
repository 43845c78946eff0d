#include "XSession.h"

#include "support/ExpectedView.h"
#include "support/Form1Fixture.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::Raster;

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

    // The client's next report, or an empty object after 60 s. Other lines
    // (the bus's own, on the same output) are passed over.
    QJsonObject nextReport()
    {
        QElapsedTimer waited;
        waited.start();
        QJsonObject report;
        while (report.isEmpty() && waited.elapsed() < 60000) {
            while (!client.canReadLine() && waited.elapsed() < 60000 && client.state() == QProcess::Running)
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
    const QImage shot = x.screenshotWhen([&](const QImage &s) { return wrongOutsideButtons(s) == 0; });
    EXPECT_EQ(wrongOutsideButtons(shot), 0) << "view pixels differ from the outline at 2 degrees";
}

} // namespace
