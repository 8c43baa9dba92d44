#pragma once

#include "platform/App.h"

namespace chess {

// "Import PGN": the game on the clipboard is added to the first profile's game history. A toast
// tells what happened; bad input names its first bad token and stores nothing. True when a game
// was stored.
bool ImportPgnFromClipboard(platform::App& app);

}  // namespace chess
