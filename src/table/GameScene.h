#pragma once

#include "platform/App.h"

namespace chess {

// Registers the game screen "GameScene" (against the computer or two people on one device) on
// the app. The screen plays the game that the carried game data describes.
void RegisterGameScene(platform::App& app);

}  // namespace chess
