#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "rules/Position.h"

namespace chess {

// How a game stands: going on, or over with the reason and the winner (none for a draw). Every
// screen, record and text that says who won reads it from this one value.
struct GameOutcome {
    // The game states that end a game, with the same values, and one more for a stored game
    // whose ending was not recorded (a PGN game drawn by agreement, say).
    enum class Reason : std::int32_t {
        OnGoing = 0,
        Checkmate = 1,
        Repetition = 2,
        FiftyMoveRule = 3,
        Stalemate = 4,
        InsufficientMaterial = 5,
        OutOfTime = 6,
        Surrender = 7,
        Unstated = 8,
    };
    enum class Winner : std::uint8_t { None, White, Black };

    Reason reason = Reason::OnGoing;
    Winner winner = Winner::None;

    bool IsOver() const { return reason != Reason::OnGoing; }
    bool IsDraw() const { return IsOver() && winner == Winner::None; }
    // "1-0", "0-1", "1/2-1/2", or "*" while the game runs.
    std::string_view Result() const;
    // The stored code of the reason: the state's name ("Checkmate", "OutOfTime", ... "OnGoing");
    // "" when unstated.
    std::string_view ReasonCode() const;
    // The game state a position takes for this outcome (`OnGoing` when unstated).
    Position::GameState State() const;
    // The reason as the player reads it: "Checkmate", "Fifty Move Rule", "On Time", ...; "" while
    // the game runs.
    std::string_view ReasonText() const;
    // "White Won", "Black Won" or "Draw"; "" while the game runs.
    std::string_view WinnerText() const;

    bool operator==(const GameOutcome&) const = default;
};

// The name of a game state, as stored with results ("Checkmate", "InsufficientMaterial", ...).
std::string_view GameStateName(Position::GameState state);
std::optional<Position::GameState> GameStateFromName(std::string_view name);

// Judges the game, in this order:
// 1. the board: the draws make-move recorded in the position's game state (repetition, fifty
//    moves, insufficient material), then mate or stalemate when the side to move has no move;
// 2. a resignation, when `resigned` names the side that gave up: the other side wins;
// 3. the position's clock, when it has one: the side whose time is 0 or less loses on time,
//    unless the other side has no mating material (then it is a draw).
// A game state of `OutOfTime` or `Surrender` written into the position is not evidence by itself:
// the judge reads the clock and the named side.
GameOutcome JudgeOutcome(const Position& position,
                         std::optional<Position::PlayerColor> resigned = std::nullopt);

// A stored result: `result` "1-0", "0-1" or "1/2-1/2" and `code` a state name. A result that is
// none of these is a game still going (OnGoing); a known result whose code is empty or unknown is
// over for an unstated reason, with its winner.
GameOutcome OutcomeFromResult(std::string_view result, std::string_view code);

}  // namespace chess
