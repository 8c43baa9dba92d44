#pragma once

#include "platform/Sound.h"

namespace chess {

// The sounds of the board: "move-self", "move-opponent", "capture", "castle", "promote",
// "move-check". Defining them again changes nothing.
void DefineGameSounds(platform::Sound& sound);

}  // namespace chess
