#pragma once

#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "window/BuiltInPicture.h"
#include "window/MainWindow.h"

#include <gtest/gtest.h>

#include <QPoint>

#include <string>
#include <vector>

namespace testsupport {

// A real program window with the built-in picture, loaded and shown on the offscreen
// platform, and ways to click its buttons and read what its view shows.
class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    // A real mouse click on the button, followed by the events it causes.
    void click(const platform::CommandButton &button);
    void clickTurnLeft() { click(controls().turnLeftButton); }
    void clickTurnRight() { click(controls().turnRightButton); }
    void clickRender() { click(controls().renderButton); }

    // Clicks a button for each letter of `sequence` in turn, named by its
    // caption: 'L' the turn-left button, 'R' the turn-right button, 'N' the
    // render button ("Ren").
    void clickSequence(const std::string &sequence);

    // The pixels an outline at `angle` covers, from a start-up window of its own.
    static std::vector<QPoint> outlinePixelsAt(std::int64_t angle);

    const window::MainWindowControls &controls() const { return window.controls(); }
    const drawing::ViewState &state() const { return window.state(); }
    // What the view shows now.
    const raster::Raster &view() const { return controls().view.shown().raster(); }
    std::string readout() const { return controls().angleReadout.Text(); }

    window::MainWindow window{window::builtInPicture()};
};

} // namespace testsupport
