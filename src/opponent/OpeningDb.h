#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

struct sqlite3;

namespace chess {

// Raised by the opening-book store for a misuse of the connection or a database error.
class OpeningDbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The opening-book store as its readers and writers share it: whether one of them holds the
// connection. Kept by whoever works on the store (a tool run, a test), so two of them never
// share the flag by accident.
struct OpeningDbStore {
    std::atomic<bool> accessObjectOpen{false};
};

// The opening book kept in an SQLite file instead of the CSV text: one row per position key
// (decimal text) with the moves and counts texts of the book file. Only one instance of a store
// may hold the connection at a time; readers and writers open and close it around each use.
// The app itself loads the CSV book; this store serves the developer tools.
class OpeningDb {
public:
    struct Record {
        bool isValid = false;
        std::string moves;
        std::string counts;
    };

    explicit OpeningDb(OpeningDbStore& store) : isOpenGlobal(store.accessObjectOpen) {}
    OpeningDb(const OpeningDb&) = delete;
    OpeningDb& operator=(const OpeningDb&) = delete;
    virtual ~OpeningDb();  // closes a connection still held

    // "URI=file:" followed by the path of the database file.
    static std::string conn();
    // The data folder's Opening/OpeningDB.db.
    static std::filesystem::path DatabasePath();

    void OpenDB();
    void CloseDB();

    bool isOpen = false;
    // The store's flag: some instance of it holds the connection.
    std::atomic<bool>& isOpenGlobal;

protected:
    void RequireOpen() const;
    void Execute(const char* sql);

    sqlite3* dbconn = nullptr;
};

class OpeningDbReader : public OpeningDb {
public:
    using OpeningDb::OpeningDb;
    Record TryGetRecord(std::uint64_t key);
};

class OpeningDbWriter : public OpeningDbReader {
public:
    using OpeningDbReader::OpeningDbReader;
    // Adds one game's move to the row of the key: a new move is appended with count 1, a move
    // already listed has its count raised.
    void AddNewMove(std::uint64_t key, std::uint16_t move);
    void WriteNewRecord(std::uint64_t key, const std::string& moves, const std::string& counts);
    void ClearDB();

    // Bulk writes inside one transaction are orders of magnitude faster than one per row.
    void BeginTransaction();
    void CommitTransaction();

private:
    void DeleteRecord(std::uint64_t key);
};

}  // namespace chess
