#pragma once

#include <optional>

#include "UciAnalyser.h"

namespace chess {
class Position;
}

namespace miner {

// Winning chance -1..1 of a line from its mover's side; a mate counts as certain.
double WinningChance(const Line& line);
// Whether the best line is the only good move: mates are judged by how well the second-best
// move still does, other lines by the gap in winning chance.
bool IsOnlyMove(const Line& best, const std::optional<Line>& second);
// Material of the side (colour index 0 White, 1 Black) minus the other's, in centipawns.
int MaterialBalance(const chess::Position& position, int colorIndex);
// Knights, bishops, rooks and queens of both sides, in pawn units (the game phase).
int PieceMaterial(const chess::Position& position);

}  // namespace miner
