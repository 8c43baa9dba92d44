/*
 * Opens a database in at most two attempts, with a damaged file moved out of the way between them.
 * TryOpen configures the connection, compares the file's tables with the schema, runs the schema
 * and checks integrity; the first failing step ends the attempt and closes the connection. Only
 * codes that IsDamage accepts lead to MoveAside and the second attempt, so the checks report the
 * problems they find as SQLITE_CORRUPT. Other failures, such as a locked file, leave the file
 * where it is.
 */
#include "platform/settings/SqliteFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <system_error>
#include <vector>

namespace chess {
namespace {

// Extended codes keep the primary code in their low eight bits: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff is 11, SQLITE_CORRUPT. TryOpen turns extended codes on, so a plain comparison would
// miss these.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Result of one attempt: the connection, or the SQLite code that stopped it.
struct Attempt {
    sqlite3* db = nullptr;
    int code = SQLITE_OK;
    std::string message;
};

// Leaves message alone on success, so callers can take an empty message to mean nothing is
// reported yet. SQLite allocates the error text, which is why it is copied and then freed.
int Exec(sqlite3* db, const char* sql, std::string& message) {
    char* text = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &text);
    if (code != SQLITE_OK) message = text != nullptr ? text : sqlite3_errstr(code);
    sqlite3_free(text);
    return code;
}

// "ok" from quick_check, else the first problem it names (reported as corruption).
int QuickCheck(sqlite3* db, std::string& message) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check(1);", -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        // A problem arrives as an ordinary row, not as an error code, so the row's text decides
        // the result.
        if (code == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const std::string result = text != nullptr ? text : "";
            code = result == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
            if (code != SQLITE_OK) message = "integrity check: " + result;
        } else if (code == SQLITE_DONE) {
            code = SQLITE_OK;
        }
    }
    if (code != SQLITE_OK && message.empty()) message = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return code;
}

// Tables of the schema's names that lack one of the schema's columns make every later statement
// fail, and a view or index of such a name takes no rows, so such a file counts as damaged. The
// expected tables come from running the schema on an empty in-memory database. Columns the file has
// beyond those are left alone.
int CheckTables(sqlite3* db, const std::string& schema, std::string& message) {
    sqlite3* expected = nullptr;
    int code = sqlite3_open_v2(":memory:", &expected, SQLITE_OPEN_READWRITE, nullptr);
    if (code == SQLITE_OK) code = Exec(expected, schema.c_str(), message);
    sqlite3_stmt* tables = nullptr;
    sqlite3_stmt* wanted = nullptr;
    sqlite3_stmt* present = nullptr;
    sqlite3_stmt* kind = nullptr;
    const char* columns = "SELECT name FROM pragma_table_info(?1);";
    if (code == SQLITE_OK) {
        // Each step runs only while code is SQLITE_OK, so a failure falls through to the cleanup
        // at the end, where finalizing the null statements does nothing. Names starting with
        // sqlite_ are SQLite's own tables.
        code = sqlite3_prepare_v2(expected,
                                  "SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                  "NOT LIKE 'sqlite_%';",
                                  -1, &tables, nullptr);
    }
    if (code == SQLITE_OK) code = sqlite3_prepare_v2(expected, columns, -1, &wanted, nullptr);
    if (code == SQLITE_OK) code = sqlite3_prepare_v2(db, columns, -1, &present, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE name = ?1;", -1, &kind,
                                  nullptr);
    }
    while (code == SQLITE_OK && sqlite3_step(tables) == SQLITE_ROW) {
        const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
        sqlite3_bind_text(kind, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        // A name absent from the file gives no row here and passes; its column list below is then
        // empty too.
        while (code == SQLITE_OK && sqlite3_step(kind) == SQLITE_ROW) {
            const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(kind, 0));
            if (type != "table") {
                message = table + " is a " + type + ", not a table";
                code = SQLITE_CORRUPT;
            }
        }
        // A statement must be reset before its parameter can be bound again for the next table.
        sqlite3_reset(kind);
        if (code != SQLITE_OK) break;
        std::vector<std::string> have;
        sqlite3_bind_text(present, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(present) == SQLITE_ROW) {
            have.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(present, 0)));
        }
        sqlite3_reset(present);
        if (have.empty()) continue;  // missing: the schema creates it
        sqlite3_bind_text(wanted, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (code == SQLITE_OK && sqlite3_step(wanted) == SQLITE_ROW) {
            const std::string column =
                reinterpret_cast<const char*>(sqlite3_column_text(wanted, 0));
            // With a schema of settings (key, value), a file whose settings table has only key
            // stops here with "table settings has no column value".
            if (std::find(have.begin(), have.end(), column) == have.end()) {
                message = "table " + table + " has no column " + column;
                code = SQLITE_CORRUPT;
            }
        }
        sqlite3_reset(wanted);
    }
    // The code may come from either connection, so the text is taken from the code itself.
    if (code != SQLITE_OK && message.empty()) message = sqlite3_errstr(code);
    sqlite3_finalize(tables);
    sqlite3_finalize(wanted);
    sqlite3_finalize(present);
    sqlite3_finalize(kind);
    sqlite3_close_v2(expected);
    return code;
}

Attempt TryOpen(const std::filesystem::path& file, std::string_view schemaSql) {
    Attempt attempt;
    attempt.code = sqlite3_open_v2(
        file.c_str(), &attempt.db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // A failed open usually still hands back a connection, which holds the message and has to be
    // closed below.
    if (attempt.code != SQLITE_OK) {
        attempt.message =
            attempt.db != nullptr ? sqlite3_errmsg(attempt.db) : sqlite3_errstr(attempt.code);
    } else {
        sqlite3_extended_result_codes(attempt.db, 1);
        sqlite3_busy_timeout(attempt.db, 5000);
        const std::string schema(schemaSql);
        attempt.code = Exec(attempt.db,
                            "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
                            "PRAGMA foreign_keys=OFF;",
                            attempt.message);
        // Goes before the schema runs, because CREATE TABLE IF NOT EXISTS accepts an existing
        // table whatever its columns are.
        if (attempt.code == SQLITE_OK && !schema.empty()) {
            attempt.code = CheckTables(attempt.db, schema, attempt.message);
        }
        if (attempt.code == SQLITE_OK && !schema.empty()) {
            attempt.code = Exec(attempt.db, schema.c_str(), attempt.message);
        }
        if (attempt.code == SQLITE_OK) attempt.code = QuickCheck(attempt.db, attempt.message);
    }
    // After this block db is non-null exactly when code is SQLITE_OK, and a failed attempt no
    // longer holds the file when it gets renamed.
    if (attempt.code != SQLITE_OK) {
        sqlite3_close_v2(attempt.db);
        attempt.db = nullptr;
    }
    return attempt;
}

std::string DatedSuffix() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // With a four-digit year the text takes 24 characters, 9 for ".damaged-" and 15 for the time,
    // plus the terminator.
    char text[32];
    std::strftime(text, sizeof text, ".damaged-%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves the file and its companions aside; false when the main file could not be moved.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo) {
    std::string suffix = DatedSuffix();
    // Two damaged files within one second must not overwrite each other.
    for (int n = 2; std::filesystem::exists(file.string() + suffix); ++n) {
        // Built anew each round, so the numbers do not pile up: the first clash gives "-2", the
        // next "-3".
        suffix = DatedSuffix() + "-" + std::to_string(n);
    }
    std::error_code failure;
    movedTo = file.string() + suffix;
    std::filesystem::rename(file, movedTo, failure);
    if (failure) return false;
    // SQLite finds a WAL by adding -wal to the database name. A companion left behind could be
    // taken for the new file's, and putting the ending after the dated suffix keeps the moved set
    // together.
    for (const char* companion : {"-wal", "-shm"}) {
        const std::filesystem::path from = file.string() + companion;
        std::error_code ignored;
        if (std::filesystem::exists(from, ignored)) {
            std::filesystem::rename(from, movedTo.string() + companion, ignored);
        }
    }
    return true;
}

}  // namespace

sqlite3* OpenSqliteFile(const std::filesystem::path& file, std::string_view schemaSql,
                        const std::function<void(std::string_view)>& log, std::string& error,
                        std::filesystem::path* movedAside) {
    std::error_code failure;
    // A bare file name has no folder to create, and a folder that exists already is no error.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), failure);
    if (failure) {
        error = "cannot create folder " + file.parent_path().string() + ": " + failure.message();
        return nullptr;
    }
    Attempt attempt;
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) {
        // A folder in the file's place can never be opened; it is set aside like a damaged file.
        attempt.code = SQLITE_NOTADB;
        attempt.message = "a folder, not a database file";
    } else {
        attempt = TryOpen(file, schemaSql);
        if (attempt.db != nullptr) return attempt.db;
    }
    if (!IsDamage(attempt.code)) {
        error = file.string() + ": " + attempt.message;
        return nullptr;
    }
    std::filesystem::path movedTo;
    if (!MoveAside(file, movedTo)) {
        error = file.string() + " is damaged (" + attempt.message + ") and cannot be moved aside";
        return nullptr;
    }
    if (log) {
        log(file.filename().string() + " was damaged (" + attempt.message + "); moved to " +
            movedTo.filename().string() + ", starting with an empty one");
    }
    if (movedAside != nullptr) *movedAside = movedTo;
    // The second attempt is the last: damage reported again is returned as an error, not moved
    // aside.
    attempt = TryOpen(file, schemaSql);
    if (attempt.db == nullptr) error = file.string() + ": " + attempt.message;
    return attempt.db;
}

}  // namespace chess
