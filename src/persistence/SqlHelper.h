#pragma once

#include <memory>
#include <string>

#include "persistence/SqlConnection.h"

namespace chess {

// Owns the one connection to the players database ("players.db" in the private data folder) for
// the whole run (the app keeps it); it survives every screen change. The three tables are created
// on first start. Opening never throws: when the file cannot be opened, every database operation
// tries again and throws SqlError with the reason, so the screens report it where they catch
// errors.
class SqlHelper {
public:
    static constexpr const char* FILE_NAME = "players.db";

    // The run's helper, opening the database on first use.
    static SqlHelper& Instance();
    // Closes the connection; the next Instance() opens the file again (from the private data
    // folder of that moment). For the end of the run and for tests.
    static void Close();

    // The connection; throws SqlError when the database could not be opened.
    SqlConnection& Manager();
    // The connection, or null when the database could not be opened.
    SqlConnection* Connection() noexcept;
    // True once after a damaged file was set aside and an empty one started, so the player is
    // told about it one time.
    bool TakeDamagedNotice();

    // Some reader or writer holds the connection (the access objects' shared open flag), kept
    // with the connection so a new app starts with it cleared.
    bool accessObjectOpen = false;

private:
    SqlHelper();
    void TryOpen();

    std::unique_ptr<SqlConnection> connection_;
    std::string openError_;
    bool damagedNotice_ = false;
};

}  // namespace chess
