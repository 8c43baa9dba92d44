#pragma once

#include <string>

#include "platform/App.h"

namespace chess {

// Every screen of the game, registered by name; each new screen adds its line here.
void RegisterScenes(platform::App& app);

// The screen shown at launch when none is asked for.
std::string LaunchSceneName();

}  // namespace chess
