#pragma once

#include <string>

namespace eng {

// The folder that holds the running program, ending in "/"; empty when the system
// cannot tell.
std::string programFolder();

} // namespace eng
