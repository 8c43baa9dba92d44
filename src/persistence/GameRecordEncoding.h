#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/GameOutcome.h"
#include "rules/Position.h"

namespace chess {

// The text encodings of a game shared by the carried game data and both game tables. Readers
// never throw: a piece that does not parse gets a log line and a safe default, so a damaged row
// still opens.

// Moves: each 16-bit move in decimal, joined by ":", NEWEST FIRST. `playedMoves` is in the order
// the moves were played (the oldest first), and so is what ReadMoves gives back. The reader
// skips empty pieces and stops at the first piece that is not a 16-bit number, keeping the
// moves played before it.
std::string WriteMoves(std::span<const std::uint16_t> playedMoves);
std::vector<std::uint16_t> ReadMoves(std::string_view moves);

// Time used per move in whole milliseconds, joined by ":", OLDEST FIRST, in plain digits at any
// size. The reader skips empty pieces; a piece that is not a number reads as 0 and a number
// beyond 32 bits is clamped, so the entries keep their places.
std::string WriteTimeUsage(std::span<const float> timeTakenPerMove);
std::vector<std::int32_t> ReadTimeUsage(std::string_view timeUsage);
// The time of each of `moveCount` moves (oldest first): entries pair with moves from the newest
// end; a move without an entry gets 0.
std::vector<std::int32_t> PairTimeUsageWithMoves(std::span<const std::int32_t> entries,
                                                 std::size_t moveCount);

// Time control: initial seconds "+" increment seconds, e.g. "300+5".
struct TimeControl {
    std::int32_t initialTime = 0;
    std::int32_t timeIncrement = 0;
};
std::string WriteTimeControl(std::int32_t initialTime, std::int32_t timeIncrement);
TimeControl ReadTimeControl(std::string_view timeControll);
// As the game lists show it: initial minutes "|" increment seconds, e.g. "5|0".
std::string TimeControlListText(const TimeControl& timeControl);

// Flags: "True" / "False", read case-insensitively; anything else reads as false.
std::string WriteFlag(bool flag);
bool ReadFlag(std::string_view flag);

// AI strength codes "0".."4", and the markers of a game between two people on the device and of
// a game imported from PGN (also between two people).
inline constexpr std::string_view FRIEND_GAME_STRENGTH = "Opponent";
inline constexpr std::string_view IMPORTED_GAME_STRENGTH = "Imported";
inline constexpr std::string_view PUZZLE_STRENGTH = "4";
// Result: the result ("1-0", "0-1", "1/2-1/2") and the ending's code name joined by ":".
struct GameResultText {
    std::string gameResult;
    std::string gameResultCode;
};
std::string WriteGameResult(std::string_view gameResult, std::string_view gameResultCode);
GameResultText ReadGameResult(std::string_view stored);
// The result fields of an outcome (both empty while the game goes on), and the outcome they
// stand for.
GameResultText WriteOutcome(const GameOutcome& outcome);
GameOutcome ReadOutcome(const GameResultText& fields);

}  // namespace chess
