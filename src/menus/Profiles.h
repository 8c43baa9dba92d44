#pragma once

#include <cstdint>
#include <optional>

#include "persistence/DatabaseWork.h"
#include "persistence/PlayerDb.h"
#include "platform/App.h"
#include "table/DatabaseNotice.h"

namespace chess {

// The profile named by the stored "username" (id 0, not valid, when there is none); nothing
// when the database could not be read.
std::optional<PlayerDb::PlayerRecord> CurrentProfile();
// The oldest profile, the one the tabbed menu acts for (not valid when there is none); nothing
// when the database could not be read.
std::optional<PlayerDb::PlayerRecord> FirstProfile();
// The profile read, or one that is not valid after a toast saying the database could not be read.
PlayerDb::PlayerRecord ProfileOrSayUnread(platform::App& app,
                                          const std::optional<PlayerDb::PlayerRecord>& profile);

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
