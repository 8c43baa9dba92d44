#pragma once

#include <functional>
#include <string_view>

namespace chess {

// The one developer log of the system: plain lines, no levels. The core writes through it
// without knowing where lines go; the app points it at its log file at start-up, tests may
// capture it. Safe to call from any thread.
void DevLog(std::string_view line);

// Replaces where log lines go. An empty sink restores the default (standard error).
void SetDevLogSink(std::function<void(std::string_view)> sink);

}  // namespace chess
