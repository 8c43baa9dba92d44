#pragma once

#include <string>
#include <vector>

namespace chess {

// Runs the opening-book tool's commands (the arguments after the program name) in order and
// returns the exit code: 0 when all of them succeeded, 1 at the first that failed (nothing after
// it runs), 2 for a usage error.
int RunOpeningBookTool(const std::vector<std::string>& args);

}  // namespace chess
