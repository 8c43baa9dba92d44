// What the search learns about the static evaluation's errors: running averages of (search result
// - static evaluation) by side to move, in tables keyed by parts of the position that the
// evaluation misjudges alike from node to node (the pawns, each side's pieces, the two moves that
// led to the node).
#pragma once

#include <cstdint>

#include "Position.h"

namespace aai {

class EvalCorrection {
 public:
  void Clear();
  // The static evaluation with the learnt correction added, kept clear of mate scores.
  // last and before: the moves that led here (MOVE_NONE or MOVE_NULL when there were none).
  int Corrected(const Position& pos, Move last, Move before, int rawEval) const;
  // Moves the entries of this position so that the correction comes closer to score - rawEval,
  // faster for deeper results.
  void Update(const Position& pos, Move last, Move before, int rawEval, int score, int depth);

 private:
  static constexpr int SIZE = 16384;  // entries per side and table
  static constexpr int GRAIN = 256;   // entries hold centipawns times this
  struct Keys {
    uint32_t pawn, pieces[2], moves;
  };
  static Keys KeysOf(const Position& pos, Move last, Move before);
  int Sum(const Keys& k, Color us) const;  // the correction, centipawns
  int16_t pawn[2][SIZE] = {};
  int16_t pieces[2][2][SIZE] = {};  // side to move, owner of the pieces
  int16_t moves[2][SIZE] = {};
};

}  // namespace aai
