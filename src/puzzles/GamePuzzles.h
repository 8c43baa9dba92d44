#pragma once

#include "platform/App.h"

namespace chess {

// Registers the puzzle screen "GamePuzzles".
void RegisterGamePuzzles(platform::App& app);

}  // namespace chess
