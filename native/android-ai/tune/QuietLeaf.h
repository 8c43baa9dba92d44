// The quiet end of a position's capture sequence: the position is replaced by the last one on
// the principal variation of a quiescence search (captures and queen promotions that lose nothing
// by exchange, every evasion in check), so that the static evaluation traced for fitting sees
// the material the search would see there.
#pragma once

#include "Position.h"

namespace aai {

// Plays the quiescence principal variation on pos; returns the number of moves played.
int PlayToQuietLeaf(Position& pos);

}  // namespace aai
