#include "support/ExpectedView.h"
#include "support/MainWindowFixture.h"

#include "window/Outline.h"
#include "drawing/Readout.h"

#include <random>

namespace {

using raster::Raster;

// What the clicks should do to the angle and the outline, in a few lines of
// its own.
struct Model
{
    std::int64_t angle = 0;
    bool shown = false;
    std::string readout = "   0   Degrees";

    void click(char button)
    {
        if (button == 'N') {
            shown = false;
            return;
        }
        if (shown) // the erase writes the readout at the old angle
            readout = "  " + std::string(angle < 0 ? "" : " ") + std::to_string(angle) + " Degrees";
        shown = false;
        if (button == 'L' && angle >= 360)
            return;
        angle += button == 'L' ? 2 : -2;
        shown = true;
        readout = "  " + std::string(angle < 0 ? "" : " ") + std::to_string(angle) + " Degrees";
    }
};

using SoakTest = testsupport::MainWindowFixture;

// A hundred thousand clicks in runs drawn from a seeded generator: after
// each, the angle, the outline state and the readout match the model, and
// every hundred clicks the view holds nothing but what the last render (or
// the start-up) left and, while an outline is shown, that one outline: an
// erase then gives back exactly that view.
TEST_F(SoakTest, HundredThousandClicksKeepTheStateAndLeaveNoStrayPixels)
{
    std::mt19937 random(20261222);
    std::discrete_distribution<int> buttonOf({45, 50, 5}); // L, R, Ren
    std::geometric_distribution<int> runOf(0.02);           // long runs hold a button down
    Model model;
    Raster withoutOutline = view();
    int clicks = 0;
    std::int64_t lowest = 0;
    while (clicks < 100000) {
        const char button = "LRN"[buttonOf(random)];
        const int run = button == 'N' ? 1 : 1 + runOf(random);
        for (int i = 0; i < run && clicks < 100000; ++i, ++clicks) {
            click(button == 'L' ? controls().turnLeftButton : button == 'R' ? controls().turnRightButton : controls().renderButton);
            model.click(button);
            ASSERT_EQ(state().angle, model.angle) << "after click " << clicks;
            ASSERT_EQ(state().outlineOnView, model.shown) << "after click " << clicks;
            ASSERT_EQ(readout(), model.readout) << "after click " << clicks;
            lowest = std::min(lowest, model.angle);
            if (button == 'N')
                withoutOutline = view();

            if (clicks % 100 != 0)
                continue;
            if (!model.shown) {
                ASSERT_EQ(view(), withoutOutline) << "after click " << clicks;
                continue;
            }
            // Erase the outline as the next click would, compare, redraw it.
            drawing::ViewState copy = state();
            window::drawOutline(copy, controls());
            ASSERT_EQ(view(), withoutOutline) << "after click " << clicks;
            window::drawOutline(copy, controls());
        }
    }
    EXPECT_LT(lowest, -1000) << "the runs should reach far below zero";
}

} // namespace
