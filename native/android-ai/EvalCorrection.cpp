#include "EvalCorrection.h"

#include <algorithm>
#include <cstring>

#include "SearchParams.h"

namespace aai {

void EvalCorrection::Clear() {
  std::memset(pawn, 0, sizeof(pawn));
  std::memset(pieces, 0, sizeof(pieces));
  std::memset(moves, 0, sizeof(moves));
}

EvalCorrection::Entries EvalCorrection::Find(const Position& pos, uint32_t lastMoves) {
  const Color us = pos.SideToMove();
  // The position's pawn key also holds the kings; they move too often to share a correction.
  const Key pawns = pos.PawnKey() ^ Zobrist::psq[MakePiece(WHITE, KING)][pos.KingSquare(WHITE)] ^
                    Zobrist::psq[MakePiece(BLACK, KING)][pos.KingSquare(BLACK)];
  return {&pawn[us][Slot(pawns)],
          {&pieces[us][WHITE][Slot(pos.NonPawnKey(WHITE))], &pieces[us][BLACK][Slot(pos.NonPawnKey(BLACK))]},
          &moves[us][Slot(lastMoves * 0x9E3779B97F4A7C15ull)]};
}

int EvalCorrection::Value(const Entries& e) {
  return (params.corrPawnWeight * *e.pawn + params.corrPiecesWeight * (*e.pieces[WHITE] + *e.pieces[BLACK]) +
          params.corrMovesWeight * *e.moves) /
         (100 * GRAIN);
}

void EvalCorrection::Update(const Entries& e, int error, int depth) {
  // Each entry moves by the error left after all of them, so that together they come to the
  // result rather than each on its own.
  const int left = std::clamp(error - Value(e), -params.corrMax, params.corrMax);
  const int step = left * GRAIN * std::min(depth + 1, 16) / 256;
  const int limit = params.corrMax * GRAIN;
  for (int16_t* entry : {e.pawn, e.pieces[WHITE], e.pieces[BLACK], e.moves})
    *entry = int16_t(std::clamp(*entry + step, -limit, limit));
}

}  // namespace aai
