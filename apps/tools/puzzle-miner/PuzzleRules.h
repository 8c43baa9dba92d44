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

// The numbers of the only-move rule. `scale` moves an engine's best score towards 0 and its
// alternative up before the thresholds (1: scores of the reference scale).
struct OnlyMoveRule {
    double scale;
    double gap;      // winning chance the best must lead the other by
    int mateIn2;     // a mate in 2 needs the other move below this
    int longerMate;  // a longer mate needs it below this
};
// The generator's rule, for scores on the reference's scale.
inline constexpr OnlyMoveRule GENERATOR_RULE{1.0, 0.42, 500, 300};
// Our engine's centipawns run about 1.45 times the reference engine's in won positions, and
// its second-best line comes from a shallower look than the reference's: the line's own
// searches judge after moving the best towards 0 and the other up by this factor.
inline constexpr double ENGINE_SCALE = 1.45;
inline constexpr OnlyMoveRule ENGINE_RULE{ENGINE_SCALE, 0.42, 500, 300};
// The last look at a kept line, every search from a cleared hash, keeps a margin: looked at
// again that way and then by the reference, 3.7 % of an earlier batch of 950 still failed the
// generator's rule with ENGINE_RULE and 2.1 % with these numbers, which kept 81 % of the lines.
inline constexpr OnlyMoveRule CLEAN_LOOK_RULE{ENGINE_SCALE, 0.52, 300, 200};

// Whether the best line is the only good move: mate in 1 always; a mate in 2 needs the other
// move below `mateIn2`, a longer mate below `longerMate`, anything else a winning-chance gap of
// at least `gap`. A mate whose other move takes material and still keeps the win (from +200 cp
// up) is no only move either: the player who grabs is not wrong.
bool IsOnlyMove(const Line& best, const std::optional<Line>& second,
                const OnlyMoveRule& rule = GENERATOR_RULE, bool secondTakes = false);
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
