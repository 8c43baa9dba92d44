#pragma once

#include "platform/Sound.h"

namespace chess {

// The sound of a gem arriving: "collected". Defining it again changes nothing.
void DefineRewardSounds(platform::Sound& sound);

}  // namespace chess
