#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace chess {

class SqlConnection;
class SqlStatement;

// Misuse of the access objects: an operation on an object that is not open, or closing an object
// that is not open while another one is.
class PlayerDbError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Common base of PlayerDbReader and PlayerDbWriter: the open/close discipline around the shared
// connection of SqlHelper, and the three record types that mirror the tables. Screens create a
// reader or writer, OpenDB(), run a few operations, CloseDB().
class PlayerDb {
public:
    static constexpr const char* NOT_OPEN_MESSAGE =
        "The players data base has to be opened before you can perform a read operation!\n"
        "You can open and close connection to the data base by calling OpenDB and CloseDb "
        "respectively.";
    static constexpr const char* NOT_READ_MESSAGE = "Not read db";

    // One row of Players. isValid is never stored: true when a single-record read found a row.
    struct PlayerRecord {
        std::int32_t playerID = 0;
        std::string userName;
        std::string defaultDifficulty;
        bool isValid = false;

        PlayerRecord() = default;
        PlayerRecord(std::int32_t playerID, std::string userName, std::string defaultDifficulty,
                     bool isValid)
            : playerID(playerID),
              userName(std::move(userName)),
              defaultDifficulty(std::move(defaultDifficulty)),
              isValid(isValid) {}
    };

    // One row of SavedGames: an unfinished game that can be resumed.
    struct SavedGameRecord {
        std::int32_t gameID = 0;
        std::int32_t playerID = 0;
        std::string moves;
        std::string timeUsage;
        std::string AIStrength;
        std::string isHumanWhite;
        std::string startDate;
        std::string gameTitle;
        std::int32_t unmakesLimit = 0;
        std::int32_t unmakesMade = 0;
        std::string timeControll;
        std::string isHumanVsHuman;
        bool isValid = false;
    };

    // One row of GameRecords: a finished, archived game.
    struct GameRecord {
        std::int32_t gameID = 0;
        std::int32_t playerID = 0;
        std::string moves;
        std::string timeUsage;
        std::string AIStrength;
        std::string isHumanWhite;
        std::string startDate;
        std::string endDate;
        std::string gameTitle;
        std::int32_t unmakesLimit = 0;
        std::int32_t unmakesMade = 0;
        std::string timeControll;
        std::string gameResult;
        std::string isHumanVsHuman;
        bool isValid = false;
    };

    // Takes the shared connection; does nothing when already open. Never touches the file.
    void OpenDB();
    // Clears the open flags; the shared connection stays open. Throws PlayerDbError when this
    // object is not open but another one is.
    void CloseDB();

    SqlConnection* manager = nullptr;
    bool isOpen = false;
    // Set by every open and cleared by every close of any instance (kept by the app).
    static bool IsOpenGlobal();

protected:
    PlayerDb() = default;
    // An object still open when it goes (a throw between open and close) closes itself, so the
    // shared flag cannot stay set.
    ~PlayerDb();
    PlayerDb(const PlayerDb&) = delete;
    PlayerDb& operator=(const PlayerDb&) = delete;

    // The connection, after the open guard (PlayerDbError with NOT_OPEN_MESSAGE).
    SqlConnection& Connection() const;

    static PlayerRecord ReadPlayerRow(const SqlStatement& row);
    static SavedGameRecord ReadSavedGameRow(const SqlStatement& row);
    static GameRecord ReadGameRow(const SqlStatement& row);
};

}  // namespace chess
