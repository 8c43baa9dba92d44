/*
 * Answers the questions asked of the Players, SavedGames and GameRecords tables. Most reads pass a
 * fixed SQL text, a row reader and the parameter values to ReadList or ReadOne, which prepare,
 * bind, step and convert. ReadPlayerID and the IsGameNameTaken overload with a table name prepare
 * their own statements, because they need one id or a mere yes or no. The connection comes from
 * Connection(), so a reader that is not open throws before any SQL is prepared. Names and titles
 * are bound as parameters and never become part of the SQL text.
 */
#include "persistence/PlayerDbReader.h"

#include <stdexcept>

#include "persistence/SqlConnection.h"
#include "rules/DevLog.h"

namespace chess {
namespace {

// Collects a record for each row and returns an empty vector when nothing matches. Values are
// bound in argument order, the first to ?1. Each row is converted before the next Step, because
// column values belong to the current row only.
template <typename Record, typename ReadRow, typename... Values>
std::vector<Record> ReadList(SqlConnection& connection, std::string_view sql, ReadRow readRow,
                             const Values&... values) {
    SqlStatement statement = connection.Prepare(sql);
    statement.BindAll(values...);
    std::vector<Record> records;
    while (statement.Step()) records.push_back(readRow(statement));
    return records;
}

// The first row, or the empty record (optionally logging that nothing was read).
template <typename Record, typename ReadRow, typename... Values>
Record ReadOne(SqlConnection& connection, bool logMissing, std::string_view sql, ReadRow readRow,
               const Values&... values) {
    SqlStatement statement = connection.Prepare(sql);
    statement.BindAll(values...);
    // At most one row is fetched; the statement's destructor then resets it, so it can be reused
    // even though it was not stepped to the end.
    if (statement.Step()) return readRow(statement);
    if (logMissing) DevLog(PlayerDb::NOT_READ_MESSAGE);
    return Record{};
}

}  // namespace

std::vector<PlayerDb::PlayerRecord> PlayerDbReader::ReadAllPlayers() {
    return ReadList<PlayerRecord>(Connection(), "SELECT * FROM Players ORDER BY playerID;",
                                  ReadPlayerRow);
}

// With ids 3, 5 and 8 in the table this returns player 3. An empty table is not logged, unlike a
// failed lookup by name or id.
PlayerDb::PlayerRecord PlayerDbReader::ReadFirstPlayer() {
    return ReadOne<PlayerRecord>(Connection(), false,
                                 "SELECT * FROM Players ORDER BY playerID LIMIT 1;", ReadPlayerRow);
}

// Several profiles may match one name; the ordering makes the lowest id win, so with ids 2 and 7
// the result is player 2 on each call. ReadPlayerID uses the same ordering and therefore picks the
// same profile.
PlayerDb::PlayerRecord PlayerDbReader::TryGetPlayersRecord(std::string_view name) {
    return ReadOne<PlayerRecord>(
        Connection(), true, "SELECT * FROM Players WHERE userName = ?1 ORDER BY playerID LIMIT 1;",
        ReadPlayerRow, name);
}

PlayerDb::PlayerRecord PlayerDbReader::TryGetPlayersRecord(std::int32_t playerID) {
    return ReadOne<PlayerRecord>(Connection(), true,
                                 "SELECT * FROM Players WHERE playerID = ?1 LIMIT 1;",
                                 ReadPlayerRow, playerID);
}

std::int32_t PlayerDbReader::ReadPlayerID(std::string_view userName) {
    SqlStatement statement = Connection().Prepare(
        "SELECT playerID FROM Players WHERE userName = ?1 ORDER BY playerID LIMIT 1;");
    statement.Bind(1, userName);
    if (statement.Step()) return statement.Int32("playerID");
    DevLog(NOT_READ_MESSAGE);
    // This fallback can also be a real id. A caller that must tell the two apart can use
    // TryGetPlayersRecord and look at isValid.
    return 1;
}

// The query has no ORDER BY, so callers must not rely on the order of the games returned.
std::vector<PlayerDb::SavedGameRecord> PlayerDbReader::ReadSavedGames(std::int32_t playerID) {
    return ReadList<SavedGameRecord>(Connection(), "SELECT * FROM SavedGames WHERE playerID = ?1;",
                                     ReadSavedGameRow, playerID);
}

std::vector<PlayerDb::GameRecord> PlayerDbReader::ReadGameRecords(std::int32_t playerID) {
    return ReadList<GameRecord>(Connection(), "SELECT * FROM GameRecords WHERE playerID = ?1;",
                                ReadGameRow, playerID);
}

PlayerDb::SavedGameRecord PlayerDbReader::ReadSavedGame(std::int32_t gameID) {
    return ReadOne<SavedGameRecord>(Connection(), true,
                                    "SELECT * FROM SavedGames WHERE gameID = ?1 LIMIT 1;",
                                    ReadSavedGameRow, gameID);
}

PlayerDb::SavedGameRecord PlayerDbReader::ReadSavedGame(std::int32_t gameID,
                                                        std::string_view gameTitle) {
    // Here ?1 is matched against playerID, whereas the overload with one argument matches the
    // row's own gameID. Should a player have two games with the same title, which one comes back
    // is not defined.
    return ReadOne<SavedGameRecord>(
        Connection(), true,
        "SELECT * FROM SavedGames WHERE playerID = ?1 AND gameTitle = ?2 LIMIT 1;",
        ReadSavedGameRow, gameID, gameTitle);
}

PlayerDb::GameRecord PlayerDbReader::ReadGameRecord(std::int32_t gameID) {
    return ReadOne<GameRecord>(Connection(), false,
                               "SELECT * FROM GameRecords WHERE gameID = ?1 LIMIT 1;", ReadGameRow,
                               gameID);
}

// SQLite gives each row a random sort key and keeps the first, so the work grows with the size of
// the table. An empty table yields a record with isValid false and no log line.
PlayerDb::GameRecord PlayerDbReader::ReadRandomGameRecord() {
    return ReadOne<GameRecord>(Connection(), false,
                               "SELECT * FROM GameRecords ORDER BY RANDOM() LIMIT 1;", ReadGameRow);
}

PlayerDb::GameRecord PlayerDbReader::ReadRandomGameRecord(std::int32_t userID) {
    return ReadOne<GameRecord>(
        Connection(), false,
        "SELECT * FROM GameRecords WHERE playerID = ?1 ORDER BY RANDOM() LIMIT 1;", ReadGameRow,
        userID);
}

bool PlayerDbReader::IsGameNameTaken(std::string_view gameName, std::int32_t userID,
                                     std::string_view tableName) {
    // Fetched before the table name is examined, so a reader that is not open throws PlayerDbError
    // even if tableName is wrong too.
    SqlConnection& connection = Connection();
    // SQL parameters can stand for values but not for table names, hence one complete statement
    // for each accepted table.
    const char* sql = nullptr;
    if (tableName == "SavedGames") {
        sql = "SELECT gameID FROM SavedGames WHERE playerID = ?1 AND gameTitle = ?2 LIMIT 1;";
    } else if (tableName == "GameRecords") {
        sql = "SELECT gameID FROM GameRecords WHERE playerID = ?1 AND gameTitle = ?2 LIMIT 1;";
    } else {
        throw std::invalid_argument("IsGameNameTaken: no game table named " +
                                    std::string(tableName));
    }
    SqlStatement statement = connection.Prepare(sql);
    statement.BindAll(userID, gameName);
    // Only existence matters: true if a row came back, false if the statement finished without
    // one.
    return statement.Step();
}

bool PlayerDbReader::IsSavedGameNameTaken(std::string_view gameName, std::int32_t userID) {
    return IsGameNameTaken(gameName, userID, "SavedGames");
}

bool PlayerDbReader::IsGameRecordNameTaken(std::string_view gameName, std::int32_t userID) {
    return IsGameNameTaken(gameName, userID, "GameRecords");
}

// The archive is queried only when the title is not found among the saved games.
bool PlayerDbReader::IsGameNameTaken(std::string_view gameName, std::int32_t userID) {
    return IsSavedGameNameTaken(gameName, userID) || IsGameRecordNameTaken(gameName, userID);
}

}  // namespace chess
