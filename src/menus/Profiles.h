#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "persistence/PlayerDb.h"
#include "rules/DevLog.h"

namespace chess {

// Runs one piece of work on the players database; a failure is logged and given as false, so
// a screen can say so instead of going on as if it had worked.
template <typename F>
bool TryDatabase(const char* what, F&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        DevLog(std::string("Players database: ") + what + " failed: " + error.what());
        return false;
    }
}

// The profile named by the stored "username" (id 0, not valid, when there is none).
PlayerDb::PlayerRecord CurrentProfile();
// The oldest profile, the one the tabbed menu acts for.
PlayerDb::PlayerRecord FirstProfile();

// Where the archive list was opened from: the profile screens (their profile, back to
// "HomeScene") or the tabbed menu (its first profile, back to "Menu"). Kept by the app, so it
// holds while a game of the list is reviewed and the list opens again.
struct ArchiveListOrigin {
    bool fromHome = false;
    static ArchiveListOrigin& Instance();
};

}  // namespace chess
