/*
 * Tracks whether a reader or writer is open and turns result rows into records. OpenDB sets the
 * object's own flag and the one flag shared through SqlHelper. Connection() looks only at the
 * object's own flag, so OpenDB has to come before any operation.
 */
#include "persistence/PlayerDb.h"

#include "persistence/SqlConnection.h"
#include "persistence/SqlHelper.h"

namespace chess {

bool PlayerDb::IsOpenGlobal() { return SqlHelper::Instance().accessObjectOpen; }

PlayerDb::~PlayerDb() {
    // An object that was never opened leaves the shared flag alone, since another instance may
    // have set it.
    if (isOpen) SqlHelper::Instance().accessObjectOpen = false;
}

void PlayerDb::OpenDB() {
    if (isOpen) return;
    SqlHelper& helper = SqlHelper::Instance();
    // A null connection is kept as it is and the object still counts as open; the failure surfaces
    // at the first operation, through Connection().
    manager = helper.Connection();
    isOpen = true;
    helper.accessObjectOpen = true;
}

void PlayerDb::CloseDB() {
    if (isOpen) {
        isOpen = false;
        SqlHelper::Instance().accessObjectOpen = false;
        return;
    }
    // Reached only when this object is closed, so a set flag comes from another instance. With
    // nothing open, a second CloseDB does nothing.
    if (IsOpenGlobal()) {
        throw PlayerDbError(
            "CloseDB was called on a players data base object that is not open while another "
            "one is open.");
    }
}

SqlConnection& PlayerDb::Connection() const {
    if (!isOpen) throw PlayerDbError(NOT_OPEN_MESSAGE);
    // Opened while the file was out of reach: try again, and let SqlError say why.
    return manager != nullptr ? *manager : SqlHelper::Instance().Manager();
}

PlayerDb::PlayerRecord PlayerDb::ReadPlayerRow(const SqlStatement& row) {
    return PlayerRecord(row.Int32("playerID"), row.Text("userName"), row.Text("defaultDifficulty"),
                        true);
}

PlayerDb::SavedGameRecord PlayerDb::ReadSavedGameRow(const SqlStatement& row) {
    // Columns are found by name, so the query may list them in any order but must return each one
    // read here; a missing name throws SqlError.
    SavedGameRecord record;
    record.gameID = row.Int32("gameID");
    record.playerID = row.Int32("playerID");
    record.moves = row.Text("moves");
    record.timeUsage = row.Text("timeUsage");
    record.AIStrength = row.Text("AIStrength");
    record.isHumanWhite = row.Text("isHumanWhite");
    record.startDate = row.Text("startDate");
    record.gameTitle = row.Text("gameTitle");
    record.unmakesLimit = row.Int32("unmakesLimit");
    record.unmakesMade = row.Int32("unmakesMade");
    record.timeControll = row.Text("timeControll");
    record.isHumanVsHuman = row.Text("isHumanVsHuman");
    record.isValid = true;
    return record;
}

PlayerDb::GameRecord PlayerDb::ReadGameRow(const SqlStatement& row) {
    GameRecord record;
    record.gameID = row.Int32("gameID");
    record.playerID = row.Int32("playerID");
    record.moves = row.Text("moves");
    record.timeUsage = row.Text("timeUsage");
    record.AIStrength = row.Text("AIStrength");
    record.isHumanWhite = row.Text("isHumanWhite");
    record.startDate = row.Text("startDate");
    record.endDate = row.Text("endDate");
    record.gameTitle = row.Text("gameTitle");
    record.unmakesLimit = row.Int32("unmakesLimit");
    record.unmakesMade = row.Int32("unmakesMade");
    record.timeControll = row.Text("timeControll");
    record.gameResult = row.Text("gameResult");
    record.isHumanVsHuman = row.Text("isHumanVsHuman");
    // Set only after every column was read, so a default-built record stays recognisable as "no
    // row".
    record.isValid = true;
    return record;
}

}  // namespace chess
