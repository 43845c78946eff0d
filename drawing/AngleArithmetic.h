#pragma once

#include <cstdint>
#include <limits>
#include <numbers>

namespace drawing {

// What one degree is in radians, as the drawing turns whole degrees into
// the arguments of sin and cos.
inline constexpr double DegreesToRadians = std::numbers::pi / 180.0;

// The largest angle the program takes, either way (--angle, "Turn to"):
// 2^53, beyond which an angle has no exact double and its sums would not
// stay whole.
inline constexpr std::int64_t LargestAngle = std::int64_t(1) << 53;

// `angle` + `degrees`, held at the int64 limits instead of overflowing.
// Angles that far out stay where they are: "R" at the lowest angle leaves
// it there, and a quarter turn from the highest is the highest (beyond 2^53
// degrees a double, which the drawing turns them into, tells no neighbouring
// angles apart anyway). Inside the limits it is the plain sum.
constexpr std::int64_t addDegrees(std::int64_t angle, std::int64_t degrees)
{
    using Limits = std::numeric_limits<std::int64_t>;
    if (degrees > 0 && angle > Limits::max() - degrees)
        return Limits::max();
    if (degrees < 0 && angle < Limits::min() - degrees)
        return Limits::min();
    return angle + degrees;
}

} // namespace drawing
