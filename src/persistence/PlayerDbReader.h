#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/PlayerDb.h"

namespace chess {

// Every read the screens make of the players database. Each operation first checks that the
// object is open (PlayerDbError otherwise); SQLite errors reach the caller as SqlError. A missing
// row is not an error: single-record reads give an empty record with isValid false.
class PlayerDbReader : public PlayerDb {
public:
    // Every profile, oldest (lowest playerID) first.
    std::vector<PlayerRecord> ReadAllPlayers();
    // The oldest profile, the one the menus act for (isValid false when there is none).
    PlayerRecord ReadFirstPlayer();
    PlayerRecord TryGetPlayersRecord(std::string_view name);
    PlayerRecord TryGetPlayersRecord(std::int32_t playerID);
    // The profile's id; 1 when there is no such profile.
    std::int32_t ReadPlayerID(std::string_view userName);

    std::vector<SavedGameRecord> ReadSavedGames(std::int32_t playerID);
    std::vector<GameRecord> ReadGameRecords(std::int32_t playerID);
    SavedGameRecord ReadSavedGame(std::int32_t gameID);
    // The saved game of player `gameID` (a player id, as callers pass it) titled `gameTitle`.
    SavedGameRecord ReadSavedGame(std::int32_t gameID, std::string_view gameTitle);
    GameRecord ReadGameRecord(std::int32_t gameID);
    GameRecord ReadRandomGameRecord();
    GameRecord ReadRandomGameRecord(std::int32_t userID);

    // `tableName` must be "SavedGames" or "GameRecords" (std::invalid_argument otherwise): the
    // table name is never taken from outside into the statement.
    bool IsGameNameTaken(std::string_view gameName, std::int32_t userID,
                         std::string_view tableName);
    bool IsSavedGameNameTaken(std::string_view gameName, std::int32_t userID);
    bool IsGameRecordNameTaken(std::string_view gameName, std::int32_t userID);
    // True when either table has the title for that player.
    bool IsGameNameTaken(std::string_view gameName, std::int32_t userID);
};

}  // namespace chess
