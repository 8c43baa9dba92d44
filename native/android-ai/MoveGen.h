// Legal move generation without trial moves: check masks, pin lines and a king-safe target set.
#pragma once

#include "Position.h"

namespace aai {

// Fixed-capacity list: no chess position has more than 218 legal moves.
struct MoveList {
  Move moves[256];
  int size = 0;
  void Add(Move m) { moves[size++] = m; }
  const Move* begin() const { return moves; }
  const Move* end() const { return moves + size; }
  int Size() const { return size; }
  bool Contains(Move m) const {
    for (int i = 0; i < size; ++i)
      if (moves[i] == m) return true;
    return false;
  }
};

enum GenType { GEN_ALL, GEN_NOISY, GEN_QUIET_CHECKS };

// GEN_NOISY: captures and queen promotions (in check: every evasion). GEN_QUIET_CHECKS (not in
// check): non-capturing, non-promoting moves that give check, directly or by discovery, castling
// aside.
void GenerateLegal(const Position& pos, MoveList& list, GenType type = GEN_ALL);

uint64_t Perft(Position& pos, int depth);

}  // namespace aai
