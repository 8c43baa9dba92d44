// Pseudo-random games for tests that walk many varied positions.
#pragma once

#include <cstdint>

#include "MoveGen.h"

namespace aai_test {

// A move of a pseudo-random game from the seed: uniform, but a capture now and then so that
// exchanges, endings and pawn races occur.
inline aai::Move RandomGameMove(const aai::Position& pos, const aai::MoveList& list, uint64_t& seed) {
  seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
  int pick = int((seed >> 33) % uint64_t(list.size));
  if ((seed >> 20) % 3 == 0)
    for (int i = 0; i < list.size; ++i)
      if (pos.IsCapture(list.moves[i])) {
        pick = i;
        break;
      }
  return list.moves[pick];
}

}  // namespace aai_test
