/*
 * Shows a window before each test, clicks its buttons through Qt's mouse events and works out
 * which pixels an outline should cover. That expected outline comes from a second window, so the
 * one under test stays untouched.
 */
#include "Form1Fixture.h"

#include "ExpectedView.h"
#include "drawing/Kelvane.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace testsupport {

void Form1Fixture::SetUp()
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.form().widget()));
}

void Form1Fixture::click(const platform::CommandButton &button)
{
    QTest::mouseClick(button.widget(), Qt::LeftButton);
    QCoreApplication::processEvents();
}

std::vector<QPoint> Form1Fixture::outlinePixelsAt(std::int64_t angle)
{
    window::Form1 other(window::builtInPicture());
    other.load();
    drawing::ViewState copy = other.state();
    copy.Angle = angle;
    // Inverting changes a pixel whatever colour it had, so the comparison with the start-up view
    // can find it.
    other.controls().Rot.setDrawMode(raster::DrawMode::Invert);
    drawing::Kelvane(copy, other.controls());
    return differences(other.controls().Rot.shown().raster(), expectedStartupView());
}

void Form1Fixture::clickSequence(const std::string &sequence)
{
    for (const char letter : sequence) {
        switch (letter) {
        case 'L': clickL(); break;
        case 'R': clickR(); break;
        case 'N': clickRen(); break;
        // FAIL also returns, so letters after an unknown one are not clicked.
        default: FAIL() << "unknown click '" << letter << "'";
        }
    }
}

} // namespace testsupport
