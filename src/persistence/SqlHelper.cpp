#include "persistence/SqlHelper.h"

#include <sqlite3.h>

#include <utility>

#include "persistence/SqlError.h"
#include "platform/settings/KeptObjects.h"
#include "rules/AppFolders.h"
#include "rules/DevLog.h"

namespace chess {
namespace {

// Players get AUTOINCREMENT so a deleted profile's id (its games stay behind) is never handed to
// a new profile. The indexes serve the lookups by player and title that saving and resuming do.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS Players (
    playerID INTEGER PRIMARY KEY AUTOINCREMENT,
    userName TEXT,
    defaultDifficulty TEXT);
CREATE TABLE IF NOT EXISTS SavedGames (
    gameID INTEGER PRIMARY KEY AUTOINCREMENT,
    playerID INTEGER,
    moves TEXT,
    timeUsage TEXT,
    AIStrength TEXT,
    isHumanWhite TEXT,
    startDate TEXT,
    gameTitle TEXT,
    unmakesLimit INTEGER,
    unmakesMade INTEGER,
    timeControll TEXT,
    isHumanVsHuman TEXT);
CREATE TABLE IF NOT EXISTS GameRecords (
    gameID INTEGER PRIMARY KEY,
    playerID INTEGER,
    moves TEXT,
    timeUsage TEXT,
    AIStrength TEXT,
    isHumanWhite TEXT,
    startDate TEXT,
    endDate TEXT,
    gameTitle TEXT,
    unmakesLimit INTEGER,
    unmakesMade INTEGER,
    timeControll TEXT,
    gameResult TEXT,
    isHumanVsHuman TEXT);
CREATE INDEX IF NOT EXISTS SavedGamesByPlayerAndTitle ON SavedGames (playerID, gameTitle);
CREATE INDEX IF NOT EXISTS GameRecordsByPlayerAndTitle ON GameRecords (playerID, gameTitle);
)sql";

}  // namespace

SqlHelper::SqlHelper() { TryOpen(); }

void SqlHelper::TryOpen() {
    const auto file = GetAppFolders().privateData / FILE_NAME;
    try {
        connection_ = std::make_unique<SqlConnection>(file, kSchema);
        openError_.clear();
        if (!connection_->MovedAsideTo().empty()) damagedNotice_ = true;
    } catch (const std::exception& error) {
        openError_ = error.what();
        DevLog("players database not available: " + openError_);
    }
}

SqlHelper& SqlHelper::Instance() {
    return platform::KeptObjects::Current().Get<SqlHelper>(
        [] { return std::unique_ptr<SqlHelper>(new SqlHelper()); });
}

void SqlHelper::Close() { platform::KeptObjects::Current().Drop<SqlHelper>(); }

bool SqlHelper::TakeDamagedNotice() {
    if (!connection_) TryOpen();
    return std::exchange(damagedNotice_, false);
}

SqlConnection* SqlHelper::Connection() noexcept {
    if (!connection_) TryOpen();
    return connection_.get();
}

SqlConnection& SqlHelper::Manager() {
    // A file that was locked or out of reach at start may be usable now.
    if (!connection_) TryOpen();
    if (!connection_) {
        throw SqlError(SQLITE_CANTOPEN, "players database not available: " + openError_);
    }
    return *connection_;
}

}  // namespace chess
