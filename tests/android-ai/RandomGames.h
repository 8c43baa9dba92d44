// Pseudo-random games for tests that walk many varied positions.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "MoveGen.h"
#include "Position.h"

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

// Calls visit(pos, legal moves) at each position of `games` pseudo-random games of at most
// `plies` plies from the seed (from the start position, or from `fen`), up to the first fatal
// test failure.
template <class Visit>
void ForEachRandomGamePosition(uint64_t seed, int games, int plies, Visit visit, const std::string& fen = "") {
  for (int game = 0; game < games; ++game) {
    aai::Position pos;
    if (fen.empty()) {
      pos.SetStartPosition();
    } else {
      ASSERT_TRUE(pos.SetFen(fen)) << fen;
    }
    for (int ply = 0; ply < plies; ++ply) {
      aai::MoveList list;
      aai::GenerateLegal(pos, list);
      if (list.size == 0 || pos.IsFiftyMoveDraw()) break;
      visit(static_cast<const aai::Position&>(pos), static_cast<const aai::MoveList&>(list));
      if (::testing::Test::HasFatalFailure()) return;
      pos.DoMove(RandomGameMove(pos, list, seed));
    }
  }
}

}  // namespace aai_test
