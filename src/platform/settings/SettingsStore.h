#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace chess {

// A persistent map from text keys to integers or texts, one SQLite file. Every write is its own
// committed transaction (WAL, synchronous FULL), so a crash or a killed process never leaves half
// a value and never loses a write that returned true.
//
// Failures never throw: a read that fails gives the caller's default, a write that fails returns
// false, and both report one line through the log function. A file that SQLite reports as damaged
// when it is opened is moved aside under a dated name and the store starts empty. Safe to call
// from any thread.
class SettingsStore {
public:
    using LogFunction = std::function<void(std::string_view)>;

    // Opens (creating when missing) the store at `file`; its folder is created too. Without a log
    // function, lines go to standard error.
    explicit SettingsStore(std::filesystem::path file, LogFunction log = {});
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key holds either an integer or a text. Reading it as the other kind gives the default.
    bool HasKey(std::string_view key);
    std::int64_t GetInt(std::string_view key, std::int64_t defaultValue = 0);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    bool SetInt(std::string_view key, std::int64_t value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);

    // One key's new value for Write: an integer or a text.
    struct Change {
        std::string key;
        std::variant<std::int64_t, std::string> value;
    };
    // Stores every change in one transaction: after a crash or a kill either all of them are
    // stored or none is. False, storing nothing, when any of them fails.
    bool Write(std::span<const Change> changes);

    // False when the file could not be opened at all; then reads give defaults and writes fail.
    bool IsOpen() const { return db_ != nullptr; }
    const std::filesystem::path& FilePath() const { return file_; }

private:
    enum Statement { kSelect, kUpsert, kDelete, kStatementCount };

    bool Open();
    bool Prepare();
    void CloseDatabase();
    sqlite3_stmt* Begin(Statement which, std::string_view key);
    bool Upsert(const Change& change);
    void Log(std::string_view line) const;
    void LogError(std::string_view what, std::string_view key) const;

    std::filesystem::path file_;
    LogFunction log_;
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statements_[kStatementCount] = {};
};

}  // namespace chess
