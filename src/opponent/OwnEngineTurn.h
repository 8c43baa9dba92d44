#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "opponent/StrengthTable.h"
#include "rules/MoveList.h"

namespace chess {

// How a strength of the own engine turns its search into the move it plays. The game's turn
// controller and the level tool both go through these, in this order, with the same draws.

// A uniform number in [minInclusive, maxInclusive].
using RandomSeconds = std::function<float(float minInclusive, float maxInclusive)>;

// The search's time limit, drawn before the search starts.
float OwnSearchSeconds(const StrengthLevel& level, const RandomSeconds& draw);

struct OwnEngineChoice {
    std::uint16_t move = 0;
    bool random = false;  // a random move, which the game plays after a pause like the native's
};

// The move played once the search returned `searched`: for a level with a shallower iteration
// the best move of that iteration (`iterationMoves` holds each completed iteration's best, as
// ChessEngine::generatedMoves does); then, by the level's random rule, perhaps a random legal
// move instead; a searched move that is not legal (a search cut off before its first iteration)
// gives the first legal move. 0 when there is no legal move.
OwnEngineChoice OwnEngineMove(const StrengthLevel& level, std::uint16_t searched,
                              const std::vector<std::uint16_t>& iterationMoves,
                              const MoveList& legal, const RandomRange& range);

// The best move of the iteration `depth` iterations before the last (the first iteration's when
// there are fewer); 0 when none completed.
std::uint16_t ShallowerIterationMove(const std::vector<std::uint16_t>& iterationMoves, int depth);

// A random legal move, 0 when there is none. The draw never picks the last move of the list,
// as the game always has.
std::uint16_t RandomLegalMove(const MoveList& legal, const RandomRange& range);

}  // namespace chess
