#include "Readout.h"

namespace drawing {

namespace {

// The decimal digits of `angle`, after one space when it is zero or positive
// and after a minus sign when it is negative.
std::string signedAngle(std::int64_t angle)
{
    return (angle < 0 ? "" : " ") + std::to_string(angle);
}

} // namespace

std::string startupReadout(std::int64_t angle)
{
    return "  " + signedAngle(angle) + "   Degrees";
}

std::string laterReadout(std::int64_t angle)
{
    return "  " + signedAngle(angle) + " Degrees";
}

} // namespace drawing
