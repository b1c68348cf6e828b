#pragma once

#include <string>

// The one way the program gives up: writes "korvex: " and the message on the
// standard error stream and ends the process with status 1. For platform
// calls that must not fail and for faults the user must see; programming
// errors are assertions.
[[noreturn]] void fatal(const std::string& message);
