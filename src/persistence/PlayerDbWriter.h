#pragma once

#include <cstdint>
#include <string_view>

#include "persistence/PlayerDb.h"

namespace chess {

// Every write the screens make to the players database. Each operation first checks that the
// object is open (PlayerDbError otherwise); SQLite errors reach the caller as SqlError. Each
// operation is committed when it returns. Writers ignore the records' gameID and isValid.
class PlayerDbWriter : public PlayerDb {
public:
    void WriteToPlayers(const PlayerRecord& playerRecord);
    // Renames every profile called `username`; its games follow, since they refer to playerID.
    void UpdatePlayers(std::string_view username, std::string_view newUsername,
                       std::string_view newDifficulty);
    // The profile's games are not touched.
    void DeleteFromPlayers(std::string_view username);
    // Deletes every profile called `username` with all its saved and archived games, in one
    // transaction, so no game is left without its profile.
    void DeletePlayerWithGames(std::string_view username);

    void WriteToSavedGames(const SavedGameRecord& savedGameRecord);
    // Overwrites the eleven columns of the player's saved game titled `gameName`; no such row,
    // no change.
    void UpdateSavedGames(const SavedGameRecord& savedGameRecord, std::string_view gameName,
                          std::int32_t userID);
    void UpdateSavedGames(std::int32_t gameID, std::string_view newGameName);
    // Keeps the id counter: the next saved game gets a new, higher id.
    void DeleteFromSavedGames(std::int32_t gameID);
    // Also clears the id counter, so the next saved game gets the largest id left plus one.
    void DeleteFromSavedGames(std::string_view gameName, std::int32_t userID);

    // Gives the new row's id.
    std::int32_t WriteToGamesRecords(const GameRecord& gameRecord);
    // Overwrites the columns of the one row with that id.
    void UpdateGameRecord(std::int32_t gameID, const GameRecord& gameRecord);
    void UpdateGameRecord(const GameRecord& gameRecord, std::string_view gameName,
                          std::int32_t userID);
    void UpdateGameRecord(std::int32_t gameID, std::string_view newGameName);
    void DeleteFromGameRecord(std::int32_t gameID);
};

}  // namespace chess
