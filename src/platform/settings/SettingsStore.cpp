/*
 * Runs reads, upserts and deletes through three statements prepared once on one connection. The
 * constructor opens the file and prepares them; when either step fails everything is released, and
 * the null statements make later calls return defaults or false. Each public read or write takes
 * the mutex, has Begin bind the key, steps the statement and leaves the reset to a guard. Begin
 * and Upsert take no lock themselves, so Write can hold it over a whole transaction.
 */
#include "platform/settings/SettingsStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <utility>

#include "platform/settings/SqliteFile.h"

namespace chess {
namespace {

// The value column has no declared type, so SQLite keeps each value's own kind (integer or text).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// Indexed by the Statement enum, so the order must stay select, upsert, delete. Parameter ?1 is
// the key in all three, which lets Begin bind it the same way for each.
constexpr const char* kStatementSql[] = {
    "SELECT value FROM settings WHERE key = ?1;",
    ("INSERT INTO settings (key, value) VALUES (?1, ?2) "
     "ON CONFLICT (key) DO UPDATE SET value = excluded.value;"),
    "DELETE FROM settings WHERE key = ?1;",
};

// Resets a statement when a read or write is over, whatever the way out.
struct StatementReset {
    sqlite3_stmt* statement;
    // Callers declare the guard after the lock, so it runs before the mutex is released. Until the
    // reset, a select left on its row keeps a read transaction open.
    ~StatementReset() {
        if (statement != nullptr) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    }
};

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file, LogFunction log)
    : file_(std::move(file)), log_(std::move(log)) {
    // A half-finished Open, such as one statement failing to prepare, is closed completely, so
    // IsOpen is false whenever a statement is missing.
    if (!Open()) CloseDatabase();
}

SettingsStore::~SettingsStore() { CloseDatabase(); }

bool SettingsStore::Open() {
    std::string error;
    db_ = OpenSqliteFile(
        file_, kSchema, [this](std::string_view line) { Log(line); }, error);
    if (db_ == nullptr) {
        Log("settings store not available: " + error);
        return false;
    }
    return Prepare();
}

bool SettingsStore::Prepare() {
    for (int i = 0; i < kStatementCount; ++i) {
        if (sqlite3_prepare_v3(db_, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT,
                               &statements_[i], nullptr) != SQLITE_OK) {
            Log(std::string("settings store not available: ") + sqlite3_errmsg(db_));
            return false;
        }
    }
    return true;
}

void SettingsStore::CloseDatabase() {
    // Statements go before their connection, since sqlite3_close_v2 keeps it alive while one is
    // left. Finalizing null does nothing, so this also works after a partial Prepare.
    for (sqlite3_stmt*& statement : statements_) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

sqlite3_stmt* SettingsStore::Begin(Statement which, std::string_view key) {
    sqlite3_stmt* statement = statements_[which];
    if (statement == nullptr) return nullptr;
    // SQLITE_TRANSIENT makes SQLite copy the key, so the view need not outlive this call.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return statement;
}

bool SettingsStore::HasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = Begin(kSelect, key);
    if (statement == nullptr) return false;
    StatementReset reset{statement};
    const int code = sqlite3_step(statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE) LogError("cannot read", key);
    return code == SQLITE_ROW;
}

std::int64_t SettingsStore::GetInt(std::string_view key, std::int64_t defaultValue) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = Begin(kSelect, key);
    if (statement == nullptr) return defaultValue;
    StatementReset reset{statement};
    const int code = sqlite3_step(statement);
    if (code != SQLITE_ROW) {
        if (code != SQLITE_DONE) LogError("cannot read", key);
        return defaultValue;
    }
    // SQLite would convert a text on request, so the stored kind is checked first: after
    // SetString("n", "12"), GetInt("n", 7) gives 7, not 12.
    if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER) return defaultValue;
    return sqlite3_column_int64(statement, 0);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = Begin(kSelect, key);
    if (statement == nullptr) return std::string(defaultValue);
    StatementReset reset{statement};
    const int code = sqlite3_step(statement);
    if (code != SQLITE_ROW) {
        if (code != SQLITE_DONE) LogError("cannot read", key);
        return std::string(defaultValue);
    }
    if (sqlite3_column_type(statement, 0) != SQLITE_TEXT) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // The copy is made before the guard resets the statement, which would invalidate the pointer.
    // The length comes from SQLite, so a text with a zero byte inside is kept whole.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
}

bool SettingsStore::SetInt(std::string_view key, std::int64_t value) {
    std::lock_guard lock(mutex_);
    return Upsert({std::string(key), value});
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    return Upsert({std::string(key), std::string(value)});
}

bool SettingsStore::Upsert(const Change& change) {
    sqlite3_stmt* statement = Begin(kUpsert, change.key);
    if (statement == nullptr) return false;
    StatementReset reset{statement};
    if (const auto* number = std::get_if<std::int64_t>(&change.value)) {
        sqlite3_bind_int64(statement, 2, *number);
    } else {
        const std::string& text = std::get<std::string>(change.value);
        sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    LogError("cannot write", change.key);
    return false;
}

bool SettingsStore::Write(std::span<const Change> changes) {
    std::lock_guard lock(mutex_);
    if (db_ == nullptr) return false;
    // IMMEDIATE takes the write lock up front, so a busy file is found before any change is made.
    // An empty span still commits an empty transaction and returns true.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogError("cannot write", changes.empty() ? std::string_view{} : changes[0].key);
        return false;
    }
    for (const Change& change : changes) {
        if (!Upsert(change)) {
            sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    LogError("cannot commit", changes.empty() ? std::string_view{} : changes[0].key);
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
    sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    return false;
}

bool SettingsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = Begin(kDelete, key);
    if (statement == nullptr) return false;
    StatementReset reset{statement};
    // Deleting a key that is not there also ends in SQLITE_DONE, so it counts as success.
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    LogError("cannot delete", key);
    return false;
}

void SettingsStore::Log(std::string_view line) const {
    if (log_) {
        log_(line);
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

void SettingsStore::LogError(std::string_view what, std::string_view key) const {
    Log("settings store " + std::string(what) + " \"" + std::string(key) +
        "\": " + sqlite3_errmsg(db_));
}

}  // namespace chess
