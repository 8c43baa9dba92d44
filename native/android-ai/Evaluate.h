// Static evaluation: a tapered blend of middle-game and end-game terms (material, piece-square,
// mobility, pawn structure, passed pawns, king safety, bishop pair, rooks on files, threats,
// outposts and other piece placement, space).
// The weights are one table (EvalWeights.h), which the tuning tools can fit to game results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "EvalLayout.h"
#include "Position.h"

namespace aai {

// A middle-game/end-game pair in one integer (the end game in the upper 16 bits), so that a
// weighted term is one multiplication and one addition. The sums wrap as unsigned numbers; as
// the evaluation's terms together stay far inside 16 bits in each half, both come back exact.
class PackedScore {
 public:
  constexpr PackedScore() = default;
  constexpr explicit PackedScore(Score s) : v(uint32_t(s.eg) * 65536u + uint32_t(s.mg)) {}
  constexpr PackedScore& operator+=(PackedScore o) {
    v += o.v;
    return *this;
  }
  constexpr PackedScore& operator-=(PackedScore o) {
    v -= o.v;
    return *this;
  }
  constexpr PackedScore operator*(int n) const {
    PackedScore p;
    p.v = v * uint32_t(n);
    return p;
  }
  constexpr int Mg() const { return int16_t(uint16_t(v)); }
  constexpr int Eg() const { return int16_t(uint16_t((v - uint32_t(Mg())) >> 16)); }

 private:
  uint32_t v = 0;
};

// What the evaluation knows from pawns and kings alone, kept by the key of those pieces.
struct PawnEntry {
  Key key = 0;
  bool valid = false;
  PackedScore score;               // pawn structure and king shelter, White's view
  int shelterMissing[2] = {0, 0};  // units of missing pawn shelter of each king
  Bitboard passed[2] = {0, 0};
};

class PawnTable {
 public:
  explicit PawnTable(size_t count = 1 << 14) { Resize(count); }
  void Resize(size_t count);  // a power of two
  void Clear() { Resize(entries.size()); }
  PawnEntry* Find(Key key) { return &entries[size_t(key) & (entries.size() - 1)]; }
  void Prefetch(Key key) const { __builtin_prefetch(&entries[size_t(key) & (entries.size() - 1)]); }

 private:
  std::vector<PawnEntry> entries;
};

// King danger beyond this many units adds nothing: a capped square keeps an attack from
// outweighing whole pieces (at the scale 3, at most 264 centipawns).
constexpr int KING_DANGER_CAP = 2400;
// The danger score is its weight times danger^2 over this: fine enough a grain for the weight
// to be fitted in whole numbers (48 is 3 cp per 65536 square units).
constexpr int KING_DANGER_DIVISOR = 1 << 20;

// Centipawns from the side to move's view: the hand-written terms plus the correction net's
// (Net.h). The pawn table, when given, only saves time.
int Evaluate(const Position& pos, PawnTable* pawns = nullptr);
// The hand-written terms alone, the part the weight table describes.
int EvaluateHandwritten(const Position& pos, PawnTable* pawns = nullptr);

// How often each weight counts in a position (White's count minus Black's), for the tuner:
// the evaluation from White's side is, up to rounding,
//   sum over i of coef[i] * (mg[i] * phase + eg[i] * (24 - phase) * egScale) / 24.
// The king danger is not linear in its units, so each side's danger is also traced by unit:
// danger[c][i - w::KING_ATTACK] is how often unit weight i counts in the danger c's pieces pose
// to the enemy king (the slot of w::SHIELD_MISSING, which is no unit, stays empty). The danger is
// then the sum of these counts times the units' middle-game values, and coef[w::KING_DANGER] its
// capped square over KING_DANGER_DIVISOR for the weights of the table.
struct EvalTrace {
  static constexpr int UNITS = w::KING_DANGER - w::KING_ATTACK;
  float coef[w::COUNT] = {};
  float danger[2][UNITS] = {};
  int phase = 0;      // 0 (pawns and kings only) .. 24
  float egScale = 1;  // the scaling of drawish endings
  void Add(int index, float n) { coef[index] += n; }
  void AddUnit(int side, int index, int n) { danger[side][index - w::KING_ATTACK] += float(n); }
};

// Evaluate's value (side to move's view) while filling the trace.
int EvaluateTraced(const Position& pos, EvalTrace& trace);

}  // namespace aai
