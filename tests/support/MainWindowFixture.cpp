/*
 * Gives each test a shown window, turns letters or single calls into mouse clicks, and computes
 * the pixels an outline covers. The clicks of a sequence run one by one, each with its events
 * processed before the next.
 */
#include "MainWindowFixture.h"

#include "ExpectedView.h"
#include "window/Outline.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace testsupport {

void MainWindowFixture::SetUp()
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.form().widget()));
}

void MainWindowFixture::click(const platform::CommandButton &button)
{
    QTest::mouseClick(button.widget(), Qt::LeftButton);
    QCoreApplication::processEvents();
}

std::vector<QPoint> MainWindowFixture::outlinePixelsAt(std::int64_t angle)
{
    // A separate window keeps this drawing out of the view under test.
    window::MainWindow other(window::builtInPicture());
    other.load();
    drawing::ViewState copy = other.state();
    // Only the copy gets the new angle; the other window's own state stays as loaded.
    copy.angle = angle;
    other.controls().view.setDrawMode(raster::DrawMode::Invert);
    window::drawOutline(copy, other.controls());
    return differences(other.controls().view.shown().raster(), expectedStartupView());
}

void MainWindowFixture::clickSequence(const std::string &sequence)
{
    for (const char letter : sequence) {
        switch (letter) {
        case 'L': clickTurnLeft(); break;
        case 'R': clickTurnRight(); break;
        case 'N': clickRender(); break;
        // FAIL leaves the function here, so the rest of the sequence is skipped.
        default: FAIL() << "unknown click '" << letter << "'";
        }
    }
}

} // namespace testsupport
