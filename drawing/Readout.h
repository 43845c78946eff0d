#pragma once

#include <cstdint>
#include <string>

namespace drawing {

// The angle readout written at start-up: "  ", the signed angle, "   Degrees".
std::string startupReadout(std::int64_t angle);

// The angle readout written after every outline drawing: "  ", the signed
// angle, " Degrees".
std::string laterReadout(std::int64_t angle);

} // namespace drawing
