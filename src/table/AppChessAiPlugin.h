#pragma once

#include "opponent/ChessAiPlugin.h"
#include "platform/App.h"

namespace chess {

// The native engine bridge the app keeps: every screen of one app drives the engine through it,
// and a new app starts with a new one.
ChessAiPlugin& AppChessAiPlugin(platform::App& app);

}  // namespace chess
