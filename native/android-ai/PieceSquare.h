// Material plus piece-square value of each piece on each square, from White's side (Black's
// pieces count negative). The position keeps the sum over its pieces as they move, so the
// evaluation reads one number in place of adding up every piece.
#pragma once

#include "EvalWeights.h"
#include "Types.h"

namespace aai {

struct PieceSquareTable {
  Score value[16][64] = {};
};

constexpr PieceSquareTable BuildPieceSquareTable() {
  PieceSquareTable t;
  for (Color c : {WHITE, BLACK})
    for (int pt = PAWN; pt <= KING; ++pt)
      for (int sq = 0; sq < 64; ++sq) {
        Score s = EVAL_WEIGHTS[w::MATERIAL + pt];
        s += EVAL_WEIGHTS[w::PST + pt * 64 + RelativeSquare(c, sq)];
        t.value[MakePiece(c, PieceType(pt))][sq] = c == WHITE ? s : Score{-s.mg, -s.eg};
      }
  return t;
}

inline constexpr PieceSquareTable PIECE_SQUARE = BuildPieceSquareTable();

}  // namespace aai
