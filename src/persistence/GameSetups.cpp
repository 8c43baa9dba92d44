/*
 * Builds the carried data that starts, resumes or reviews a game, and the database rows that store
 * one. New games of each kind go through NewGame; rows come back through FromRow and are written
 * through FillRow, which must stay a matching pair: a field added to one normally needs its
 * counterpart in the other. What only one kind of row or setup needs is added by the public
 * function after the shared helper has run.
 */
#include "persistence/GameSetups.h"

#include "persistence/GameRecordEncoding.h"
#include "persistence/LocalDateTime.h"
#include "persistence/PausedTurn.h"

namespace chess {
namespace {

// Moves, time usage and result are left at their defaults, since nothing has been played. The
// start date is taken here, at setup, and later goes unchanged into the rows.
ChessGameData NewGame(std::string_view aiStrength, bool isHumanWhite, bool isHumanVsHuman,
                      std::int32_t initialTime, std::int32_t timeIncrement,
                      std::int32_t unmakesLimit, std::string_view gameTitle) {
    ChessGameData data;
    data.loadGame = true;
    data.newGame = true;
    data.AiStrength = std::string(aiStrength);
    data.isHumanWhite = isHumanWhite;
    data.isHumanVsHuman = isHumanVsHuman;
    data.initialTime = initialTime;
    data.timeIncrement = timeIncrement;
    // The clock starts full, in seconds like initialTime, whereas times per move are in
    // milliseconds.
    data.timeLeft = static_cast<float>(initialTime);
    data.unmakesLimit = unmakesLimit;
    data.startDate = LocalDateTimeNow();
    data.gameTitle = std::string(gameTitle);
    return data;
}

// The fields every row of both tables carries the same way.
template <typename Row>
ChessGameData FromRow(const Row& row) {
    // A template because the two row types share these field names but are separate types. Fields
    // that need different handling, such as the end date and the result, are left to the callers.
    ChessGameData data;
    data.saved = true;
    data.AiStrength = row.AIStrength;
    data.moves = row.moves;
    data.isHumanWhite = ReadFlag(row.isHumanWhite);
    data.timeUsage = row.timeUsage;
    const TimeControl control = ReadTimeControl(row.timeControll);
    data.initialTime = control.initialTime;
    data.timeIncrement = control.timeIncrement;
    data.unmakesLimit = row.unmakesLimit;
    data.unmakesMade = row.unmakesMade;
    data.startDate = row.startDate;
    data.gameTitle = row.gameTitle;
    return data;
}

// The moves and times come from the arguments, not from the texts in data, which still describe
// the game as it was set up.
template <typename Row>
void FillRow(Row& row, const ChessGameData& data, std::int32_t playerID, bool humanIsWhite,
             std::span<const std::uint16_t> playedMoves, std::span<const float> timeTakenPerMove) {
    row.playerID = playerID;
    // The two texts run in opposite directions: moves a, b with times 1000, 2000 are stored as
    // "b:a" and "1000:2000".
    row.moves = WriteMoves(playedMoves);
    row.timeUsage = WriteTimeUsage(timeTakenPerMove);
    row.AIStrength = data.AiStrength;
    // The colour comes from the board through the argument; data.isHumanWhite is not consulted.
    row.isHumanWhite = WriteFlag(humanIsWhite);
    row.startDate = data.startDate;
    row.gameTitle = data.gameTitle;
    row.unmakesLimit = data.unmakesLimit;
    row.unmakesMade = data.unmakesMade;
    row.timeControll = WriteTimeControl(data.initialTime, data.timeIncrement);
    row.isHumanVsHuman = WriteFlag(data.isHumanVsHuman);
}

}  // namespace

// For a profile called "Player" the slots are "Player-1" and "Player-2", so a renamed profile
// leads to different titles.
std::string SlotTitle(std::string_view firstProfileName, bool isHumanVsHuman) {
    return std::string(firstProfileName) + (isHumanVsHuman ? "-2" : "-1");
}

// The false given to NewGame and the one given to SlotTitle must agree, or the game would carry
// the title of the other kind's slot.
ChessGameData ComputerGameSetup(std::string_view aiStrength, bool isHumanWhite,
                                std::int32_t initialTime, std::int32_t timeIncrement,
                                std::string_view firstProfileName) {
    return NewGame(aiStrength, isHumanWhite, false, initialTime, timeIncrement,
                   DEFAULT_UNMAKES_LIMIT, SlotTitle(firstProfileName, false));
}

// The strength field holds a marker here instead of a level, as no computer plays.
ChessGameData FriendGameSetup(bool isHumanWhite, std::int32_t initialTime,
                              std::int32_t timeIncrement, std::string_view firstProfileName) {
    return NewGame(FRIEND_GAME_STRENGTH, isHumanWhite, true, initialTime, timeIncrement,
                   DEFAULT_UNMAKES_LIMIT, SlotTitle(firstProfileName, true));
}

// The player has White against the computer, with 300 seconds and no increment.
ChessGameData PuzzleGameSetup() {
    return NewGame(PUZZLE_STRENGTH, true, false, PUZZLE_INITIAL_TIME, 0, DEFAULT_UNMAKES_LIMIT,
                   PUZZLE_GAME_TITLE);
}

ChessGameData CreatedGameSetup(std::string_view aiStrength, bool isHumanWhite, std::int32_t minutes,
                               std::int32_t timeIncrement, std::int32_t unmakesLimit,
                               std::string_view gameTitle) {
    // Minutes become seconds, so 5 gives 300 and an empty field gives 0. The product is 32-bit, so
    // minutes must not exceed 35791394.
    return NewGame(aiStrength, isHumanWhite, false, minutes * 60, timeIncrement, unmakesLimit,
                   gameTitle);
}

ChessGameData SavedGameSetup(const PlayerDb::SavedGameRecord& row) {
    ChessGameData data = FromRow(row);
    data.loadGame = true;
    data.isHumanVsHuman = ReadFlag(row.isHumanVsHuman);
    // This is 0 unless the paused entry was written for exactly this row, so a stale entry adds no
    // time to the resumed turn.
    data.runningTurnUsed = PausedTurnTime(row);
    return data;
}

ChessGameData ArchivedGameReviewSetup(const PlayerDb::GameRecord& row) {
    ChessGameData data = FromRow(row);
    data.endDate = row.endDate;
    // The row keeps the result and the ending's code in one text joined by ":"; the carried data
    // holds them apart.
    const GameResultText result = ReadGameResult(row.gameResult);
    data.gameResult = result.gameResult;
    data.gameResultCode = result.gameResultCode;
    return data;
}

PlayerDb::SavedGameRecord BuildSavedGameRecord(const ChessGameData& data, std::int32_t playerID,
                                               bool humanIsWhite,
                                               std::span<const std::uint16_t> playedMoves,
                                               std::span<const float> timeTakenPerMove) {
    PlayerDb::SavedGameRecord row;
    FillRow(row, data, playerID, humanIsWhite, playedMoves, timeTakenPerMove);
    return row;
}

PlayerDb::GameRecord BuildGameRecord(const ChessGameData& data, std::int32_t playerID,
                                     bool humanIsWhite, std::span<const std::uint16_t> playedMoves,
                                     std::span<const float> timeTakenPerMove) {
    PlayerDb::GameRecord row;
    FillRow(row, data, playerID, humanIsWhite, playedMoves, timeTakenPerMove);
    // The end is the moment of this call, so build the row when the game finishes, with the result
    // already in data.
    row.endDate = LocalDateTimeNow();
    row.gameResult = WriteGameResult(data.gameResult, data.gameResultCode);
    return row;
}

PlayerDb::SavedGameRecord BuildSavedGameRecord(const ChessGameData& data, const Position& position,
                                               std::int32_t playerID, bool humanIsWhite) {
    return BuildSavedGameRecord(data, playerID, humanIsWhite, position.moves,
                                position.timeTakenPerMove);
}

PlayerDb::GameRecord BuildGameRecord(const ChessGameData& data, const Position& position,
                                     std::int32_t playerID, bool humanIsWhite) {
    return BuildGameRecord(data, playerID, humanIsWhite, position.moves, position.timeTakenPerMove);
}

// The texts in data date from the setup: empty for a new game, or the row's for a resumed one.
// They must be rebuilt before the review reads them.
void PrepareReviewOfPlayedGame(ChessGameData& data, const Position& position) {
    data.loadGame = false;
    data.moves = WriteMoves(position.moves);
    data.timeUsage = WriteTimeUsage(position.timeTakenPerMove);
}

}  // namespace chess
