/*
 * Reads single profiles and game rows for the menus, each through one TryReading call that fills a
 * local record. The profile readers return an empty optional when the read fails, which
 * ProfileOrSayUnread turns into a toast and a default record.
 */
#include "menus/Profiles.h"

#include "persistence/PlayerDbReader.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "platform/settings/KeptObjects.h"

namespace chess {

std::optional<PlayerDb::PlayerRecord> CurrentProfile() {
    PlayerDb::PlayerRecord record;
    const std::string name = GetSettingsStore().GetString(StoredKeys::USERNAME);
    if (!TryReading("reading the current profile",
                    [&](PlayerDbReader& reader) { record = reader.TryGetPlayersRecord(name); }))
        return std::nullopt;
    // Gives a missing profile the fixed ID 0, whatever the reader left in the record.
    if (!record.isValid) record.playerID = 0;
    return record;
}

std::optional<PlayerDb::PlayerRecord> FirstProfile() {
    PlayerDb::PlayerRecord record;
    if (!TryReading("reading the first profile",
                    [&](PlayerDbReader& reader) { record = reader.ReadFirstPlayer(); }))
        return std::nullopt;
    return record;
}

PlayerDb::PlayerRecord ProfileOrSayUnread(platform::App& app,
                                          const std::optional<PlayerDb::PlayerRecord>& profile) {
    if (profile) return *profile;
    SayDatabaseUnread(app);
    return PlayerDb::PlayerRecord();
}

// The result of TryReading is dropped here and in ReadGameRecordRow: after a failed read the
// caller gets the row as it stands and no notice is shown.
PlayerDb::SavedGameRecord ReadSavedGameRow(std::int32_t gameID) {
    PlayerDb::SavedGameRecord row;
    TryReading("reading a saved game",
               [&](PlayerDbReader& reader) { row = reader.ReadSavedGame(gameID); });
    return row;
}

PlayerDb::GameRecord ReadGameRecordRow(std::int32_t gameID) {
    PlayerDb::GameRecord row;
    TryReading("reading an archived game",
               [&](PlayerDbReader& reader) { row = reader.ReadGameRecord(gameID); });
    return row;
}

ArchiveListOrigin& ArchiveListOrigin::Instance() { return platform::Kept<ArchiveListOrigin>(); }

}  // namespace chess
