#pragma once

#include "platform/App.h"

namespace chess {

// Registers the screens of the menus ("Menu", the profile screens, the archive list), the
// table's game and review screens with the menus' additions, and the app-wide popups they and
// the game screens share, and applies the stored sound and vibration switches. Call it after
// the app's folders are set.
void RegisterMenuScenes(platform::App& app);

}  // namespace chess
