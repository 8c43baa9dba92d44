#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace chess {

class SqlConnection;

// One prepared statement in use: bind values by position, step through the rows, read columns by
// name. Borrowed from the connection's cache and reset when it goes out of scope. Every failure
// throws SqlError with SQLite's message.
class SqlStatement {
public:
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&&) = delete;
    ~SqlStatement();

    // Parameters are numbered from 1, as in the statement text (?1, ?2, ...).
    SqlStatement& Bind(int index, std::int64_t value);
    SqlStatement& Bind(int index, int value) { return Bind(index, std::int64_t{value}); }
    SqlStatement& Bind(int index, std::string_view text);
    SqlStatement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    SqlStatement& Bind(int index, const std::string& text) {
        return Bind(index, std::string_view(text));
    }

    // Binds the arguments to ?1, ?2, ... in order.
    template <typename... Values>
    SqlStatement& BindAll(const Values&... values) {
        int index = 0;
        (Bind(++index, values), ...);
        return *this;
    }

    // Advances to the next row: true when there is one, false when the statement is done.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    // Column values of the current row by column name; NULL reads as 0 or "". A name that the
    // result does not have throws SqlError.
    std::int64_t Int(std::string_view column) const;
    std::int32_t Int32(std::string_view column) const;
    std::string Text(std::string_view column) const;

private:
    friend class SqlConnection;
    struct Cached;
    SqlStatement(SqlConnection& connection, Cached* cached, sqlite3_stmt* owned);
    int ColumnIndex(std::string_view column) const;
    sqlite3_stmt* Handle() const;

    SqlConnection* connection_;
    Cached* cached_;       // the cache entry this statement was borrowed from, or null
    sqlite3_stmt* owned_;  // a statement prepared just for this use (the cached one was busy)
};

// One connection to an SQLite file, opened with WAL and synchronous FULL, its tables created when
// missing (see OpenSqliteFile for what happens to a damaged file). Prepared statements are kept
// and reused by their text. Not for concurrent use.
class SqlConnection {
public:
    // Throws SqlError when the file cannot be opened.
    SqlConnection(const std::filesystem::path& file, std::string_view schemaSql);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    SqlStatement Prepare(std::string_view sql);
    // Runs one or more statements without parameters.
    void Execute(std::string_view sql);

    // BEGIN IMMEDIATE ... COMMIT; rolled back when it goes out of scope uncommitted.
    class Transaction {
    public:
        explicit Transaction(SqlConnection& connection);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        SqlConnection& connection_;
        bool done_ = false;
    };

    const std::filesystem::path& FilePath() const { return file_; }
    // Where a damaged file found at opening was moved to; empty when none was.
    const std::filesystem::path& MovedAsideTo() const { return movedAside_; }

private:
    friend class SqlStatement;
    [[noreturn]] void Throw(int code) const;

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<SqlStatement::Cached>> cache_;
};

}  // namespace chess
