/*
 * Keeps the time used on a paused turn as one settings entry per player and game title. The entry
 * holds the milliseconds, a line break and a print of the row, and reading compares that print
 * before it trusts the number.
 */
#include "persistence/PausedTurn.h"

#include <sstream>
#include <string>

#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"

namespace chess {
namespace {

std::string Key(std::int32_t playerID, std::string_view gameTitle) {
    return std::string(StoredKeys::PAUSED_TURN_PREFIX) + std::to_string(playerID) + "/" +
           std::string(gameTitle);
}

// What ties an entry to its row: the fields a later save of the game would change.
std::string RowPrint(const PlayerDb::SavedGameRecord& row) {
    return row.startDate + "\n" + row.moves + "\n" + row.timeUsage;
}

}  // namespace

void StorePausedTurn(const PlayerDb::SavedGameRecord& row, float usedMilliseconds) {
    // The fraction is cut off, so 0.9 ms becomes 0 and removes any older entry instead of storing
    // one.
    const auto used = static_cast<std::int64_t>(usedMilliseconds);
    if (used <= 0) {
        ClearPausedTurn(row.playerID, row.gameTitle);
        return;
    }
    GetSettingsStore().SetString(Key(row.playerID, row.gameTitle),
                                 std::to_string(used) + "\n" + RowPrint(row));
}

void ClearPausedTurn(std::int32_t playerID, std::string_view gameTitle) {
    SettingsStore& store = GetSettingsStore();
    const std::string key = Key(playerID, gameTitle);
    if (store.HasKey(key)) store.DeleteKey(key);
}

float PausedTurnTime(const PlayerDb::SavedGameRecord& row) {
    const std::string entry = GetSettingsStore().GetString(Key(row.playerID, row.gameTitle));
    const size_t end = entry.find('\n');
    // The first line break ends the number; all the rest must equal the row's print, line breaks
    // included. A missing entry or a changed row gives 0.
    if (end == std::string::npos || entry.compare(end + 1, std::string::npos, RowPrint(row)) != 0)
        return 0.0f;
    std::int64_t used = 0;
    std::istringstream in(entry.substr(0, end));
    if (!(in >> used) || used <= 0) return 0.0f;
    return static_cast<float>(used);
}

}  // namespace chess
