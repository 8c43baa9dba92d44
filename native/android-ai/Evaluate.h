// Static evaluation: a tapered blend of middle-game and end-game terms (material, piece-square,
// mobility, pawn structure, passed pawns, king safety, bishop pair, rooks on files, threats).
#pragma once

#include <cstddef>
#include <vector>

#include "Position.h"

namespace aai {

// What the evaluation knows from pawns and kings alone, kept by the key of those pieces.
struct PawnEntry {
  Key key = 0;
  bool valid = false;
  int mg = 0, eg = 0;   // pawn structure, White's view
  int shelter = 0;      // king shelter (middle game), White's view
  Bitboard passed[2] = {0, 0};
};

class PawnTable {
 public:
  explicit PawnTable(size_t count = 1 << 14) { Resize(count); }
  void Resize(size_t count);  // a power of two
  void Clear() { Resize(entries.size()); }
  PawnEntry* Find(Key key) { return &entries[size_t(key) & (entries.size() - 1)]; }

 private:
  std::vector<PawnEntry> entries;
};

// Centipawns from the side to move's view. The pawn table, when given, only saves time.
int Evaluate(const Position& pos, PawnTable* pawns = nullptr);

}  // namespace aai
