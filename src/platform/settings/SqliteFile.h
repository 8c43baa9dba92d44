#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct sqlite3;

namespace chess {

// Opens an SQLite file for reading and writing, creating it and its folder when missing, with the
// settings every store of the app wants: WAL journal, synchronous FULL (a returned commit
// survives a crash or power loss), a busy timeout, foreign keys off. Then runs `schemaSql`
// (statements that create missing tables) and a quick integrity check.
//
// When SQLite reports the file as damaged (not a database, or corrupt), when a table of the
// schema's names lacks one of its columns, or when a folder stands in its place, the file and its
// -wal and -shm companions are moved aside under "<name>.damaged-YYYYMMDD-HHMMSS", that is logged,
// and a fresh empty file is opened in its place: the game starts and the damaged data is kept for
// whoever wants to look at it. `movedAside` (when given) then receives the new name.
//
// Returns the open connection, or nullptr with `error` set (folder not writable, file locked,
// disk failure...).
sqlite3* OpenSqliteFile(const std::filesystem::path& file, std::string_view schemaSql,
                        const std::function<void(std::string_view)>& log, std::string& error,
                        std::filesystem::path* movedAside = nullptr);

}  // namespace chess
