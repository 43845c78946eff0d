#include "AtSpiClient.h"
#include "support/WindowTitles.h"
#include "XSession.h"

#include "support/ExpectedView.h"
#include "support/MainWindowFixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using raster::Raster;

// A real assistive-technology client: tests/e2e/atspi-client.py starts the
// program in a real X server and reads and presses its controls over the
// accessibility bus, as a screen reader does.
class AccessibilityE2eTest : public testsupport::MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(x.isRunning()) << "Xvfb did not start";
        ASSERT_TRUE(client.started());
    }

    e2e::XSession x;
    e2e::AtSpiClient client{x, QStringLiteral(KELVANE_ATSPI_CLIENT)};
};

TEST_F(AccessibilityE2eTest, AScreenReaderNamesTheButtonsReadsTheAngleAndPressesTurnLeft)
{
    QStringList buttons;
    for (const QJsonValue name : client.nextReport().value(QStringLiteral("buttons")).toArray())
        buttons << name.toString();
    buttons.sort();
    EXPECT_EQ(buttons.join(QStringLiteral(", ")).toStdString(), "Render, Turn left, Turn right");

    EXPECT_EQ(client.nextReport().value(QStringLiteral("readout")).toString().toStdString(), readout());

    // The same press as a mouse click on "L" of a window of our own.
    clickTurnLeft();
    EXPECT_EQ(client.nextReport().value(QStringLiteral("readout")).toString().toStdString(), readout());
    ASSERT_TRUE(client.nextReport().value(QStringLiteral("pressed")).toBool());

    // On screen: the start-up view with the outline at 2 degrees inverted,
    // worked out from a window that was never shown.
    const QString window = x.waitForWindow(testsupport::programTitle());
    ASSERT_FALSE(window.isEmpty()) << x.describe();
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
                                         std::chrono::milliseconds(std::max<qint64>(client.deadline().remainingTime(), 10000)));
    EXPECT_EQ(wrongOutsideButtons(shot), 0) << "view pixels differ from the outline at 2 degrees";
}

} // namespace
