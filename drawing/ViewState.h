#pragma once

#include <array>
#include <cstdint>

namespace drawing {

// The values the window's event handlers share from one event to the next,
// in the order of their declaration. Owned by the window; lives until it
// closes.
struct ViewState
{
    // angle, angle + 90, angle + 180, angle + 270, in whole degrees.
    std::array<std::int64_t, 4> edgeAngles{};
    // The point about which outline and render turn, in view pixels: 2 pixels
    // left of and above the middle of the view.
    float centreX = 0;
    float centreY = 0;
    // Whether an outline drawn in invert mode is on the view and has not
    // been erased.
    bool outlineOnView = false;
    // Half the client size of the source picture box. Set once at start-up.
    float halfWidth = 0;
    float halfHeight = 0;
    // The current angle in whole degrees; always even.
    std::int64_t angle = 0;
};

} // namespace drawing
