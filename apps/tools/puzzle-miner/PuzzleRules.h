#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "UciAnalyser.h"

namespace chess {
class Position;
}

namespace miner {

// Winning chance -1..1 of a line from its mover's side; a mate counts as certain.
double WinningChance(const Line& line);
// Whether the best line is the only good move: a mate in 2 needs the other move below +500 cp,
// a longer mate below +300 cp, anything else a winning-chance gap of at least 0.42.
bool IsOnlyMove(const Line& best, const std::optional<Line>& second);
// Our engine's centipawns run about 1.45 times the reference engine's in won positions, and
// its second-best line comes from a shallower look than the reference's: the only-move rule
// and the end of a line judge its scores after moving the best towards 0 and the second up by
// this factor, so that a kept move is an only move by the reference's measure too.
inline constexpr double ENGINE_SCALE = 1.45;
// The line as the reference would score it at the least (a best line) or at the most (an
// alternative).
Line AsBest(const Line& line);
Line AsAlternative(const Line& line);
bool IsOnlyMoveForEngine(const Line& best, const std::optional<Line>& second);

// Material of the side (colour index 0 White, 1 Black) minus the other's, in centipawns.
int MaterialBalance(const chess::Position& position, int colorIndex);
// Queens, rooks, bishops and knights of both sides, counted as pieces.
int PieceCount(const chess::Position& position);
// "opening" (before move 16), "endgame" (six pieces or fewer besides kings and pawns) or
// "middlegame".
std::string PhaseOf(const chess::Position& position);
// Legal moves of the side to move that checkmate.
int MatingMoves(const chess::Position& position);
// Colour index of the side to move.
int ColorToMove(const chess::Position& p);

// Whether the opponent's move set a puzzle: before it (`beforeMove`, opponent to move) the
// solver was at most +400 cp and not up in material (`solverBefore` is the solver's view);
// after it (`solverAfter`, the solver's best line) there is a mate of two to fifteen moves, or
// the solver stands at 0 or better with a winning chance more than 0.5 higher, and below
// +400 cp only when the move left the solver down in material.
bool StartHolds(const chess::Position& beforeMove, std::uint16_t opponentMove,
                const Line& solverBefore, const Line& solverAfter);

}  // namespace miner
