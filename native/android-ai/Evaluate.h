// Static evaluation: a tapered blend of middle-game and end-game terms (material, piece-square,
// mobility, pawn structure, passed pawns, king safety, bishop pair, rooks on files, threats).
#pragma once

#include "Position.h"

namespace aai {

// Centipawns from the side to move's view.
int Evaluate(const Position& pos);

}  // namespace aai
