/*
 * Wraps an SQLite connection and its prepared statements, turning error codes into SqlError.
 * Prepare lends out a cached statement by its exact text; the SqlStatement resets it and hands it
 * back on destruction. A statement therefore must not outlive its connection, whose destructor
 * finalizes the cache.
 */
#include "persistence/SqlConnection.h"

#include <sqlite3.h>

#include <limits>

#include "persistence/SqlError.h"
#include "platform/settings/SqliteFile.h"
#include "rules/DevLog.h"

namespace chess {

// While inUse is set, the entry belongs to one live SqlStatement and Prepare will not lend it
// again.
struct SqlStatement::Cached {
    sqlite3_stmt* statement = nullptr;
    bool inUse = false;
};

SqlStatement::SqlStatement(SqlConnection& connection, Cached* cached, sqlite3_stmt* owned)
    : connection_(&connection), cached_(cached), owned_(owned) {}

SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : connection_(other.connection_), cached_(other.cached_), owned_(other.owned_) {
    // Emptying the source keeps its destructor from finalizing or releasing the statement a second
    // time.
    other.cached_ = nullptr;
    other.owned_ = nullptr;
}

SqlStatement::~SqlStatement() {
    if (owned_ != nullptr) sqlite3_finalize(owned_);
    if (cached_ != nullptr) {
        // Resetting also ends a query that was left partly read, so it stops holding its read
        // lock, and clearing the bindings keeps old values out of the next use.
        sqlite3_reset(cached_->statement);
        sqlite3_clear_bindings(cached_->statement);
        cached_->inUse = false;
    }
}

sqlite3_stmt* SqlStatement::Handle() const {
    return owned_ != nullptr ? owned_ : cached_->statement;
}

SqlStatement& SqlStatement::Bind(int index, std::int64_t value) {
    const int code = sqlite3_bind_int64(Handle(), index, value);
    if (code != SQLITE_OK) connection_->Throw(code);
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, std::string_view text) {
    // SQLite takes the length as an int here, so a longer text would be cut or turned negative by
    // the cast below.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw SqlError(SQLITE_TOOBIG, "text too long for the database");
    }
    // An empty view may have no data pointer; SQLite would then bind NULL instead of "".
    const char* data = text.data() != nullptr ? text.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may be gone before Step.
    const int code =
        sqlite3_bind_text(Handle(), index, data, static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (code != SQLITE_OK) connection_->Throw(code);
    return *this;
}

bool SqlStatement::Step() {
    const int code = sqlite3_step(Handle());
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    connection_->Throw(code);
}

void SqlStatement::Run() {
    while (Step()) {
    }
}

int SqlStatement::ColumnIndex(std::string_view column) const {
    sqlite3_stmt* statement = Handle();
    const int count = sqlite3_column_count(statement);
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(statement, i);
        if (name != nullptr && column == name) return i;
    }
    throw SqlError(SQLITE_ERROR, "no column named " + std::string(column) + " in the result");
}

std::int64_t SqlStatement::Int(std::string_view column) const {
    return sqlite3_column_int64(Handle(), ColumnIndex(column));
}

std::int32_t SqlStatement::Int32(std::string_view column) const {
    return sqlite3_column_int(Handle(), ColumnIndex(column));
}

std::string SqlStatement::Text(std::string_view column) const {
    sqlite3_stmt* statement = Handle();
    const int index = ColumnIndex(column);
    // The text is fetched before its byte count because fetching may convert the value, and the
    // count must describe the converted form. Passing the count keeps embedded zero bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index)));
}

SqlConnection::SqlConnection(const std::filesystem::path& file, std::string_view schemaSql)
    : file_(file) {
    std::string error;
    db_ = OpenSqliteFile(
        file, schemaSql, [](std::string_view line) { DevLog(line); }, error, &movedAside_);
    if (db_ == nullptr) throw SqlError(SQLITE_CANTOPEN, error);
}

SqlConnection::~SqlConnection() {
    for (auto& [sql, cached] : cache_) sqlite3_finalize(cached->statement);
    sqlite3_close_v2(db_);
}

// The message is that of the connection's latest failure, so call this before any other SQLite
// call on it.
void SqlConnection::Throw(int code) const { throw SqlError(code, sqlite3_errmsg(db_)); }

SqlStatement SqlConnection::Prepare(std::string_view sql) {
    auto found = cache_.find(std::string(sql));
    // A busy entry is skipped: sharing it would reset or rebind a query still being read. The
    // second user gets a statement of its own, finalized after use and never cached.
    if (found != cache_.end() && !found->second->inUse) {
        found->second->inUse = true;
        return SqlStatement(*this, found->second.get(), nullptr);
    }
    sqlite3_stmt* statement = nullptr;
    const unsigned flags = found == cache_.end() ? SQLITE_PREPARE_PERSISTENT : 0;
    const int code = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), flags,
                                        &statement, nullptr);
    if (code != SQLITE_OK) Throw(code);
    if (found != cache_.end()) return SqlStatement(*this, nullptr, statement);
    auto cached = std::make_unique<SqlStatement::Cached>();
    cached->statement = statement;
    cached->inUse = true;
    SqlStatement::Cached* entry = cached.get();
    cache_.emplace(std::string(sql), std::move(cached));
    return SqlStatement(*this, entry, nullptr);
}

void SqlConnection::Execute(std::string_view sql) {
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    const std::string text(sql);
    char* message = nullptr;
    const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        // Copied before the message is freed.
        const std::string reason = message != nullptr ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw SqlError(code, reason);
    }
}

SqlConnection::Transaction::Transaction(SqlConnection& connection) : connection_(connection) {
    // IMMEDIATE takes the write lock at once, so a lock conflict shows up before any change is
    // made. SQLite transactions do not nest: a second one on the same connection throws here.
    connection_.Execute("BEGIN IMMEDIATE;");
}

SqlConnection::Transaction::~Transaction() {
    // The result is ignored because a destructor must not throw, least of all while another error
    // is unwinding.
    if (!done_) sqlite3_exec(connection_.db_, "ROLLBACK;", nullptr, nullptr, nullptr);
}

void SqlConnection::Transaction::Commit() {
    connection_.Execute("COMMIT;");
    // Set only after COMMIT succeeded, so a failed commit is still rolled back by the destructor.
    done_ = true;
}

}  // namespace chess
