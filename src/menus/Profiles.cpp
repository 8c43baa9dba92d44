#include "menus/Profiles.h"

#include "persistence/PlayerDbReader.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "platform/settings/KeptObjects.h"

namespace chess {

PlayerDb::PlayerRecord CurrentProfile() {
    PlayerDb::PlayerRecord record;
    const std::string name = GetSettingsStore().GetString(StoredKeys::USERNAME);
    TryDatabase("reading the current profile", [&] {
        PlayerDbReader reader;
        reader.OpenDB();
        record = reader.TryGetPlayersRecord(name);
        reader.CloseDB();
    });
    if (!record.isValid) record.playerID = 0;
    return record;
}

PlayerDb::PlayerRecord FirstProfile() {
    PlayerDb::PlayerRecord record;
    TryDatabase("reading the first profile", [&] {
        PlayerDbReader reader;
        reader.OpenDB();
        record = reader.ReadFirstPlayer();
        reader.CloseDB();
    });
    return record;
}

ArchiveListOrigin& ArchiveListOrigin::Instance() { return platform::Kept<ArchiveListOrigin>(); }

}  // namespace chess
