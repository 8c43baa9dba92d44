#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "persistence/ChessGameData.h"
#include "persistence/PlayerDb.h"
#include "rules/Position.h"

namespace chess {

// What each kind of game setup puts into the carried game data (the screens assign the result
// to ChessGameDataManager::Instance().chessGameData just before loading the game screen), and
// the database rows built from a game in progress.

inline constexpr std::int32_t DEFAULT_UNMAKES_LIMIT = 1000;
inline constexpr std::string_view PUZZLE_GAME_TITLE = "Puzzles";
inline constexpr std::int32_t PUZZLE_INITIAL_TIME = 300;

// The one resumable slot of the tabbed menu for each kind: the first profile's name + "-1"
// (against the computer) or "-2" (against a friend).
std::string SlotTitle(std::string_view firstProfileName, bool isHumanVsHuman);

// New game against the computer from the tabbed menu; `aiStrength` is "0".."4". The caller has
// already drawn the colour when the player chose either.
ChessGameData ComputerGameSetup(std::string_view aiStrength, bool isHumanWhite,
                                std::int32_t initialTime, std::int32_t timeIncrement,
                                std::string_view firstProfileName);
// New game against a friend on the device.
ChessGameData FriendGameSetup(bool isHumanWhite, std::int32_t initialTime,
                              std::int32_t timeIncrement, std::string_view firstProfileName);
// The next puzzle.
ChessGameData PuzzleGameSetup();
// A game of the game-creation screen: `aiStrength` is "0".."4", `minutes`, `timeIncrement` and
// `unmakesLimit` the typed values (0 when left empty).
ChessGameData CreatedGameSetup(std::string_view aiStrength, bool isHumanWhite, std::int32_t minutes,
                               std::int32_t timeIncrement, std::int32_t unmakesLimit,
                               std::string_view gameTitle);
// Resuming a saved game (tabbed menu) or loading one (profile screens).
ChessGameData SavedGameSetup(const PlayerDb::SavedGameRecord& row);
// Replaying an archived game on the review screen.
ChessGameData ArchivedGameReviewSetup(const PlayerDb::GameRecord& row);

// The saved-game row of a game in progress: `playedMoves` and `timeTakenPerMove` are the live
// position's, oldest first; `humanIsWhite` is the board's human colour.
PlayerDb::SavedGameRecord BuildSavedGameRecord(const ChessGameData& data, std::int32_t playerID,
                                               bool humanIsWhite,
                                               std::span<const std::uint16_t> playedMoves,
                                               std::span<const float> timeTakenPerMove);
// The archive row of a finished game: the same, ended now, with the carried result.
PlayerDb::GameRecord BuildGameRecord(const ChessGameData& data, std::int32_t playerID,
                                     bool humanIsWhite, std::span<const std::uint16_t> playedMoves,
                                     std::span<const float> timeTakenPerMove);

// The same two rows from the live position itself.
PlayerDb::SavedGameRecord BuildSavedGameRecord(const ChessGameData& data, const Position& position,
                                               std::int32_t playerID, bool humanIsWhite);
PlayerDb::GameRecord BuildGameRecord(const ChessGameData& data, const Position& position,
                                     std::int32_t playerID, bool humanIsWhite);

// Reviewing the game just played: the moves and their times are rebuilt from the live position
// and the review starts from the beginning; everything else stays.
void PrepareReviewOfPlayedGame(ChessGameData& data, const Position& position);

}  // namespace chess
