#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "persistence/PlayerDb.h"
#include "persistence/PlayerDbReader.h"
#include "persistence/PlayerDbWriter.h"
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

// The same around an open reader or writer.
template <typename F>
bool TryReading(const char* what, F&& read) {
    return TryDatabase(what, [&] {
        PlayerDbReader reader;
        reader.OpenDB();
        read(reader);
        reader.CloseDB();
    });
}
template <typename F>
bool TryWriting(const char* what, F&& write) {
    return TryDatabase(what, [&] {
        PlayerDbWriter writer;
        writer.OpenDB();
        write(writer);
        writer.CloseDB();
    });
}

// The profile named by the stored "username" (id 0, not valid, when there is none).
PlayerDb::PlayerRecord CurrentProfile();
// The oldest profile, the one the tabbed menu acts for.
PlayerDb::PlayerRecord FirstProfile();

// One row by its id (not valid when it cannot be read).
PlayerDb::SavedGameRecord ReadSavedGameRow(std::int32_t gameID);
PlayerDb::GameRecord ReadGameRecordRow(std::int32_t gameID);

// Where the archive list was opened from: the profile screens (their profile, back to
// "HomeScene") or the tabbed menu (its first profile, back to "Menu"). Kept by the app, so it
// holds while a game of the list is reviewed and the list opens again.
struct ArchiveListOrigin {
    bool fromHome = false;
    static ArchiveListOrigin& Instance();
};

}  // namespace chess
