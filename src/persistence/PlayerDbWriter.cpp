/*
 * Turns each write into one parameterised SQL statement, or a short transaction of several, on the
 * shared connection. Every method obtains Connection() first, so an object that is not open throws
 * before any SQL is prepared, and then hands the text and its values to Run. An UPDATE or DELETE
 * whose WHERE matches nothing succeeds silently, and callers are not told how many rows changed.
 */
#include "persistence/PlayerDbWriter.h"

#include "persistence/SqlConnection.h"

namespace chess {
namespace {

// The nth value goes to ?n, so the arguments at each call must follow the parameter numbers in the
// text. The statement is released when this returns or throws, which lets the connection reuse the
// prepared form the next time the same text comes in.
template <typename... Values>
void Run(SqlConnection& connection, std::string_view sql, const Values&... values) {
    SqlStatement statement = connection.Prepare(sql);
    statement.BindAll(values...);
    statement.Run();
}

}  // namespace

void PlayerDbWriter::WriteToPlayers(const PlayerRecord& playerRecord) {
    Run(Connection(), "INSERT INTO Players (userName, defaultDifficulty) VALUES (?1, ?2);",
        playerRecord.userName, playerRecord.defaultDifficulty);
}

void PlayerDbWriter::UpdatePlayers(std::string_view username, std::string_view newUsername,
                                   std::string_view newDifficulty) {
    // The old name is bound last, to ?3: renaming Ann to Bea binds Bea, the new difficulty, then
    // Ann.
    Run(Connection(),
        "UPDATE Players SET userName = ?1, defaultDifficulty = ?2 WHERE userName = ?3;",
        newUsername, newDifficulty, username);
}

void PlayerDbWriter::DeleteFromPlayers(std::string_view username) {
    Run(Connection(), "DELETE FROM Players WHERE userName = ?1;", username);
}

void PlayerDbWriter::DeletePlayerWithGames(std::string_view username) {
    SqlConnection& connection = Connection();
    SqlConnection::Transaction transaction(connection);
    // Begins with a space because it is appended directly to a table name.
    constexpr std::string_view owned =
        " WHERE playerID IN (SELECT playerID FROM Players WHERE "
        "userName = ?1);";
    // Games go before the profile because the subquery finds them through the Players row; with
    // that row already gone it would yield no ids and the games would stay.
    Run(connection, std::string("DELETE FROM SavedGames").append(owned), username);
    Run(connection, std::string("DELETE FROM GameRecords").append(owned), username);
    Run(connection, "DELETE FROM Players WHERE userName = ?1;", username);
    // A throw before this point leaves the transaction uncommitted, and its destructor rolls back
    // the deletes already made.
    transaction.Commit();
}

void PlayerDbWriter::WriteToSavedGames(const SavedGameRecord& r) {
    Run(Connection(),
        "INSERT INTO SavedGames (playerID, moves, timeUsage, AIStrength, isHumanWhite, startDate, "
        "gameTitle, unmakesLimit, unmakesMade, timeControll, isHumanVsHuman) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11);",
        r.playerID, r.moves, r.timeUsage, r.AIStrength, r.isHumanWhite, r.startDate, r.gameTitle,
        r.unmakesLimit, r.unmakesMade, r.timeControll, r.isHumanVsHuman);
}

void PlayerDbWriter::UpdateSavedGames(const SavedGameRecord& r, std::string_view gameName,
                                      std::int32_t userID) {
    // ?1 and ?7 are new values from the record, while ?12 and ?13 select the row by its present
    // owner and title, so one call can also retitle the game or move it to another player. Fields
    // left empty in the record overwrite what was stored.
    Run(Connection(),
        "UPDATE SavedGames SET playerID = ?1, moves = ?2, timeUsage = ?3, AIStrength = ?4, "
        "isHumanWhite = ?5, startDate = ?6, gameTitle = ?7, unmakesLimit = ?8, unmakesMade = ?9, "
        "timeControll = ?10, isHumanVsHuman = ?11 WHERE playerID = ?12 AND gameTitle = ?13;",
        r.playerID, r.moves, r.timeUsage, r.AIStrength, r.isHumanWhite, r.startDate, r.gameTitle,
        r.unmakesLimit, r.unmakesMade, r.timeControll, r.isHumanVsHuman, userID, gameName);
}

void PlayerDbWriter::UpdateSavedGames(std::int32_t gameID, std::string_view newGameName) {
    Run(Connection(), "UPDATE SavedGames SET gameTitle = ?1 WHERE gameID = ?2;", newGameName,
        gameID);
}

void PlayerDbWriter::DeleteFromSavedGames(std::int32_t gameID) {
    Run(Connection(), "DELETE FROM SavedGames WHERE gameID = ?1;", gameID);
}

void PlayerDbWriter::DeleteFromSavedGames(std::string_view gameName, std::int32_t userID) {
    SqlConnection& connection = Connection();
    // One transaction: the row and the counter go together or not at all.
    SqlConnection::Transaction transaction(connection);
    Run(connection, "DELETE FROM SavedGames WHERE playerID = ?1 AND gameTitle = ?2;", userID,
        gameName);
    // With ids 1, 2 and 5 present and game 5 deleted, the next insert gets 3; without this line it
    // would get 6. It runs even when the delete above matched no row.
    Run(connection, "DELETE FROM sqlite_sequence WHERE name = 'SavedGames';");
    transaction.Commit();
}

std::int32_t PlayerDbWriter::WriteToGamesRecords(const GameRecord& r) {
    Run(Connection(),
        "INSERT INTO GameRecords (playerID, moves, timeUsage, AIStrength, isHumanWhite, "
        "startDate, endDate, gameTitle, unmakesLimit, unmakesMade, timeControll, gameResult, "
        "isHumanVsHuman) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13);",
        r.playerID, r.moves, r.timeUsage, r.AIStrength, r.isHumanWhite, r.startDate, r.endDate,
        r.gameTitle, r.unmakesLimit, r.unmakesMade, r.timeControll, r.gameResult, r.isHumanVsHuman);
    // SQLite keeps this id per connection, so the query has to use the connection that did the
    // insert and run before any other insert on it.
    SqlStatement id = Connection().Prepare("SELECT last_insert_rowid() AS id;");
    return id.Step() ? id.Int32("id") : 0;
}

void PlayerDbWriter::UpdateGameRecord(std::int32_t gameID, const GameRecord& r) {
    Run(Connection(),
        "UPDATE GameRecords SET playerID = ?1, moves = ?2, timeUsage = ?3, AIStrength = ?4, "
        "isHumanWhite = ?5, startDate = ?6, endDate = ?7, gameTitle = ?8, unmakesLimit = ?9, "
        "unmakesMade = ?10, timeControll = ?11, gameResult = ?12, isHumanVsHuman = ?13 "
        "WHERE gameID = ?14;",
        r.playerID, r.moves, r.timeUsage, r.AIStrength, r.isHumanWhite, r.startDate, r.endDate,
        r.gameTitle, r.unmakesLimit, r.unmakesMade, r.timeControll, r.gameResult, r.isHumanVsHuman,
        gameID);
}

void PlayerDbWriter::UpdateGameRecord(const GameRecord& r, std::string_view gameName,
                                      std::int32_t userID) {
    // As in UpdateSavedGames, the last two parameters hold the present owner and title, not the
    // new ones. If several of the player's records share that title, all of them are overwritten.
    Run(Connection(),
        "UPDATE GameRecords SET playerID = ?1, moves = ?2, timeUsage = ?3, AIStrength = ?4, "
        "isHumanWhite = ?5, startDate = ?6, endDate = ?7, gameTitle = ?8, unmakesLimit = ?9, "
        "unmakesMade = ?10, timeControll = ?11, gameResult = ?12, isHumanVsHuman = ?13 "
        "WHERE playerID = ?14 AND gameTitle = ?15;",
        r.playerID, r.moves, r.timeUsage, r.AIStrength, r.isHumanWhite, r.startDate, r.endDate,
        r.gameTitle, r.unmakesLimit, r.unmakesMade, r.timeControll, r.gameResult, r.isHumanVsHuman,
        userID, gameName);
}

void PlayerDbWriter::UpdateGameRecord(std::int32_t gameID, std::string_view newGameName) {
    Run(Connection(), "UPDATE GameRecords SET gameTitle = ?1 WHERE gameID = ?2;", newGameName,
        gameID);
}

void PlayerDbWriter::DeleteFromGameRecord(std::int32_t gameID) {
    Run(Connection(), "DELETE FROM GameRecords WHERE gameID = ?1;", gameID);
}

}  // namespace chess
