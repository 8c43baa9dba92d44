// What the search learns about the static evaluation's errors: running averages of (search result
// - static evaluation) by side to move, in tables keyed by parts of the position that the
// evaluation misjudges alike from node to node (the pawns, each side's other pieces, the two
// moves that led to the node). The keys are the position's own, kept as pieces move, so a node
// pays a few table reads for it.
#pragma once

#include <cstdint>

#include "Position.h"

namespace aai {

class EvalCorrection {
 public:
  // The four entries of one node, found once and kept for the update after its search.
  struct Entries {
    int16_t* pawn;
    int16_t* pieces[2];  // by owner of the pieces
    int16_t* moves;
  };
  void Clear();
  // lastMoves: any 32 bits that tell the moves leading to the node apart.
  Entries Find(const Position& pos, uint32_t lastMoves);
  // The correction in centipawns.
  static int Value(const Entries& e);
  // Moves the entries so that their correction comes closer to error (result - static evaluation),
  // faster for deeper results.
  static void Update(const Entries& e, int error, int depth);

 private:
  static constexpr int BITS = 14;     // 16384 entries per side and table
  static constexpr int GRAIN = 256;   // entries hold centipawns times this
  static uint32_t Slot(uint64_t h) { return uint32_t(h >> (64 - BITS)); }
  int16_t pawn[2][1 << BITS] = {};
  int16_t pieces[2][2][1 << BITS] = {};  // side to move, owner of the pieces
  int16_t moves[2][1 << BITS] = {};
};

}  // namespace aai
