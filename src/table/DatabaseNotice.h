#pragma once

#include "platform/App.h"

namespace chess {

// Tells the player the players database could not be read, so a failed read is not taken for
// no profile or no games.
void SayDatabaseUnread(platform::App& app);

}  // namespace chess
