#include "menus/Profiles.h"

#include "persistence/PlayerDbReader.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "platform/settings/KeptObjects.h"

namespace chess {

PlayerDb::PlayerRecord CurrentProfile() {
    PlayerDb::PlayerRecord record;
    const std::string name = GetSettingsStore().GetString(StoredKeys::USERNAME);
    TryReading("reading the current profile",
               [&](PlayerDbReader& reader) { record = reader.TryGetPlayersRecord(name); });
    if (!record.isValid) record.playerID = 0;
    return record;
}

PlayerDb::PlayerRecord FirstProfile() {
    PlayerDb::PlayerRecord record;
    TryReading("reading the first profile",
               [&](PlayerDbReader& reader) { record = reader.ReadFirstPlayer(); });
    return record;
}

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
