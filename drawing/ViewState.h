#pragma once

#include <array>
#include <cstdint>

namespace drawing {

// The values the window's event handlers share from one event to the next,
// in the order of their declaration. Owned by the window; lives until it
// closes.
struct ViewState
{
    // Angle, Angle + 90, Angle + 180, Angle + 270, in whole degrees.
    std::array<std::int64_t, 4> EdgeAngles{};
    // The point about which outline and render turn, in view pixels: 2 pixels
    // left of and above the middle of the view.
    float CentreX = 0;
    float CentreY = 0;
    // 1 while an outline drawn in invert mode is on the view and has not been
    // erased, else 0.
    int OutlineShown = 0;
    double DegToRad = 0;
    // Half the client size of the source picture box. Set once at start-up.
    float HalfWidth = 0;
    float HalfHeight = 0;
    // The current angle in whole degrees; always even.
    std::int64_t Angle = 0;
};

} // namespace drawing
