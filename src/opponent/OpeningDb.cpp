/*
 * Keeps an opening book in an SQLite file, each row holding a position key with its moves and
 * counts as two parallel space-separated texts. OpenDB claims the flag shared through the
 * OpeningDbStore, opens the file and makes sure the table exists; reads and writes then run
 * through Statement or Execute, and CloseDB or the destructor gives connection and flag back.
 * AddNewMove combines the rest: it reads a row, edits both texts and replaces the row.
 */
#include "opponent/OpeningDb.h"

#include <sqlite3.h>

#include <charconv>
#include <limits>
#include <sstream>
#include <vector>

#include "rules/AppFolders.h"

namespace chess {

namespace {

constexpr const char* kOpenInUse =
    "You can't open the connection to the opening data base since its used by another "
    "process/diffrent instance of OpeningDbReader or OpeningDbWriter!";
constexpr const char* kCloseInUse =
    "You can't close the connection to the opening data base since its used by another "
    "process/diffrent instance of OpeningDbReader or OpeningDbWrite!";
constexpr const char* kNotOpen =
    "The opening data base has to be opened before you can perform a read operation!\n"
    "You can open and close connection to the data base by calling OpenDB and CloseDb "
    "respectivly.";
constexpr const char* kUriPrefix = "URI=file:";

// A prepared statement that is finalized on every path out of the caller.
class Statement {
public:
    // Compiles only the first statement of the text, so SQL with several statements has to go
    // through Execute. The destructor does not run when this throws, but sqlite3_prepare_v2 leaves
    // a null statement on failure, so nothing leaks.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw OpeningDbError(std::string("Opening data base: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Indexes start at 1. SQLITE_TRANSIENT makes SQLite copy the text, so callers may pass a
    // temporary such as std::to_string(key) that is gone before Step runs.
    void BindText(int index, const std::string& text) {
        Check(sqlite3_bind_text(stmt_, index, text.c_str(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
    }
    // True while a row is ready for ColumnText, false once the statement has finished. INSERT and
    // DELETE finish in the first call, so the writers ignore the result.
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw OpeningDbError(std::string("Opening data base: ") + sqlite3_errmsg(db_));
    }
    // Columns count from 0, unlike the bind indexes. The text is copied because SQLite's pointer
    // does not outlive the next step or the finalize; a database NULL becomes an empty string.
    std::string ColumnText(int column) {
        const unsigned char* text = sqlite3_column_text(stmt_, column);
        return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) {
            throw OpeningDbError(std::string("Opening data base: ") + sqlite3_errmsg(db_));
        }
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

std::vector<std::string> SplitAtSpaces(const std::string& text) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    std::string part;
    while (in >> part) parts.push_back(part);
    return parts;
}

}  // namespace

OpeningDb::~OpeningDb() {
    if (isOpen) {
        sqlite3_close(dbconn);
        dbconn = nullptr;
        isOpen = false;
        isOpenGlobal = false;
    }
}

std::filesystem::path OpeningDb::DatabasePath() {
    return GetAppFolders().readOnlyData / "Opening" / "OpeningDB.db";
}

std::string OpeningDb::conn() { return kUriPrefix + DatabasePath().string(); }

void OpeningDb::OpenDB() {
    if (isOpen) return;
    // Only one holder at a time; the flag is claimed atomically so two instances cannot both
    // pass the test.
    bool expected = false;
    if (!isOpenGlobal.compare_exchange_strong(expected, true)) {
        throw OpeningDbError(kOpenInUse);
    }
    std::string path = conn().substr(std::char_traits<char>::length(kUriPrefix));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        // isOpen is still false here, so neither CloseDB nor the destructor would release the
        // claim.
        isOpenGlobal = false;
        throw OpeningDbError("Opening data base: cannot open " + path + ": " + message);
    }
    dbconn = db;
    // Has to be set before the table is created: Execute calls RequireOpen, and CloseDB in the
    // handler below closes nothing unless isOpen is true.
    isOpen = true;
    try {
        Execute(
            "CREATE TABLE IF NOT EXISTS OpeningBook (Key TEXT, Moves TEXT, Counts TEXT);"
            "CREATE INDEX IF NOT EXISTS OpeningBookKey ON OpeningBook (Key);");
    } catch (...) {
        CloseDB();
        throw;
    }
}

// Does nothing when nobody holds the store, but throws when another instance does. The flag is
// cleared last, so no other instance can claim it before this connection is closed.
void OpeningDb::CloseDB() {
    if (!isOpen) {
        if (isOpenGlobal) throw OpeningDbError(kCloseInUse);
        return;
    }
    sqlite3_close(dbconn);
    dbconn = nullptr;
    isOpen = false;
    isOpenGlobal = false;
}

void OpeningDb::RequireOpen() const {
    if (!isOpen) throw OpeningDbError(kNotOpen);
}

void OpeningDb::Execute(const char* sql) {
    RequireOpen();
    char* error = nullptr;
    if (sqlite3_exec(dbconn, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw OpeningDbError("Opening data base: " + message);
    }
}

OpeningDb::Record OpeningDbReader::TryGetRecord(std::uint64_t key) {
    RequireOpen();
    Statement select(dbconn, "SELECT Moves, Counts FROM OpeningBook WHERE Key = ?1 LIMIT 1;");
    // The key is matched as decimal text, like the column. SQLite integers are signed 64-bit and
    // could not hold the upper half of the keys, such as 18446744073709551615.
    select.BindText(1, std::to_string(key));
    Record record;
    if (select.Step()) {
        record.isValid = true;
        record.moves = select.ColumnText(0);
        record.counts = select.ColumnText(1);
    }
    return record;
}

// Inserts without looking for an existing row. The index on Key is not unique, so a second call
// for a key adds a second row, and TryGetRecord returns just one of them.
void OpeningDbWriter::WriteNewRecord(std::uint64_t key, const std::string& moves,
                                     const std::string& counts) {
    RequireOpen();
    Statement insert(dbconn, "INSERT INTO OpeningBook (Key, Moves, Counts) VALUES (?1, ?2, ?3);");
    insert.BindText(1, std::to_string(key));
    insert.BindText(2, moves);
    insert.BindText(3, counts);
    insert.Step();
}

// Makes no open check of its own; AddNewMove gets here after TryGetRecord has made it. Removes
// every row of the key.
void OpeningDbWriter::DeleteRecord(std::uint64_t key) {
    Statement remove(dbconn, "DELETE FROM OpeningBook WHERE Key = ?1;");
    remove.BindText(1, std::to_string(key));
    remove.Step();
}

void OpeningDbWriter::ClearDB() { Execute("DELETE FROM OpeningBook;"); }

// SQLite does not nest transactions, so a second BEGIN before the commit makes Execute throw.
// Closing the connection without CommitTransaction rolls the writes back.
void OpeningDbWriter::BeginTransaction() { Execute("BEGIN TRANSACTION;"); }

void OpeningDbWriter::CommitTransaction() { Execute("COMMIT;"); }

// The count at each place belongs to the move at the same place. With moves "812 12" and counts "3
// 5", adding 12 gives counts "3 6", while adding 40 gives "812 12 40" and "3 5 1".
void OpeningDbWriter::AddNewMove(std::uint64_t key, std::uint16_t move) {
    Record record = TryGetRecord(key);  // also checks that the store is open
    const std::string moveText = std::to_string(move);
    if (!record.isValid) {
        WriteNewRecord(key, moveText, "1");
        return;
    }
    // Whole tokens are compared: a plain text search would take move 12 for listed in "812".
    std::vector<std::string> moves = SplitAtSpaces(record.moves);
    std::vector<std::string> counts = SplitAtSpaces(record.counts);
    std::size_t listed = moves.size();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (moves[i] == moveText) {
            listed = i;
            break;
        }
    }
    std::string newMoves = record.moves;
    std::string newCounts = record.counts;
    if (listed == moves.size()) {
        newMoves += " " + moveText;
        newCounts += " 1";
    } else {
        if (listed >= counts.size()) {
            throw OpeningDbError("Opening data base: the row of key " + std::to_string(key) +
                                 " has fewer counts than moves");
        }
        unsigned value = 0;
        const std::string& old = counts[listed];
        auto [end, ec] = std::from_chars(old.data(), old.data() + old.size(), value);
        // The whole token must be a number: "5x" would parse as 5 but stop early. Throwing here
        // leaves the stored row unchanged, as nothing has been deleted yet.
        if (ec != std::errc() || end != old.data() + old.size()) {
            throw OpeningDbError("Opening data base: the row of key " + std::to_string(key) +
                                 " has a count that is not a number");
        }
        if (value < std::numeric_limits<std::uint16_t>::max()) ++value;  // counts are 16-bit
        counts[listed] = std::to_string(value);
        newCounts.clear();
        for (std::size_t i = 0; i < counts.size(); ++i) {
            if (i > 0) newCounts += ' ';
            newCounts += counts[i];
        }
    }
    // The delete matches on the key alone, so it has to come first; after the insert it would
    // remove the new row too.
    DeleteRecord(key);
    WriteNewRecord(key, newMoves, newCounts);
}

}  // namespace chess
