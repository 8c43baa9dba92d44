#pragma once

#include <memory>

#include "platform/App.h"

namespace chess {

// The inline icons of the puzzle texts, as their <sprite=N> tags number them: 0 a red cross
// (wrong move), 1 a green check (solved), 2 a white king, 3 a dark king (whose turn), 4 the gem.
// Installed as the text renderer's icons while the puzzle screen is shown.
void InstallPuzzleIcons(platform::App& app);

}  // namespace chess
