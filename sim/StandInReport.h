#pragma once

#include <string>

#include "sim/MouseState.h"

namespace vantrel::sim {

// What the stand-in mouse holds, one "name=value" line each, for someone trying the program to see
// what reached the mouse: the DPI table, the report rate, the light mode, the button slots in use, the
// macro area and the resets.
std::string DescribeMouseState(const MouseState& state);

// Writes the description into `path`; false when the file cannot be written.
bool WriteMouseStateReport(const std::string& path, const MouseState& state);

}  // namespace vantrel::sim
