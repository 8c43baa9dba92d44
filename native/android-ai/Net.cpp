/*
 * Does the arithmetic of the correction net: the hidden-layer sums are built from a whole board,
 * carried over one move, or edited by lists of features, and NetCorrection turns them into
 * centipawns. The ways of getting the sums agree exactly, because each only adds and subtracts the
 * same integer rows, in whatever order. The view passed in must match where the kings stand, as it
 * decides which rows are used.
 */
#include "Net.h"

#include <algorithm>

#include "NetWeights.h"

namespace aai {

namespace net {
const Weights TRAINED = {FEATURE_WEIGHTS, FEATURE_BIAS, OUTPUT_WEIGHTS, OUTPUT_BIAS};
}  // namespace net

Accumulator RefreshAccumulator(const net::Weights& n, const Piece board[64]) {
  // Both kings are looked up before any row is added, since the row of every piece depends on its
  // perspective's king.
  int view[2] = {0, 0};
  for (int sq = 0; sq < 64; ++sq)
    if (board[sq] != NO_PIECE && TypeOf(board[sq]) == KING)
      view[ColorOf(board[sq])] = net::KingView(ColorOf(board[sq]), sq);
  Accumulator acc;
  for (Color c : {WHITE, BLACK}) {
    std::copy(n.featureBias, n.featureBias + NET_HIDDEN, acc.v[c]);
    for (int sq = 0; sq < 64; ++sq)
      if (board[sq] != NO_PIECE)
        AddRow<1>(acc.v[c], &n.feature[net::FeatureIndex(c, board[sq], sq, view[c]) * NET_HIDDEN]);
  }
  return acc;
}

// The net's loops run twice as wide where the processor allows. Not under ThreadSanitizer: it
// instruments the clones' resolver, which runs while the program is relocated, before the
// sanitizer's runtime is up, and crashes there.
#if defined(__SANITIZE_THREAD__)
#define AAI_WIDE_WHERE_ALLOWED
#else
#define AAI_WIDE_WHERE_ALLOWED __attribute__((target_clones("avx2", "default")))
#endif

AAI_WIDE_WHERE_ALLOWED void ApplyDelta(const net::Weights& n, const Accumulator& src, const NetDelta& d,
                                       const int view[2], int sides, Accumulator& dst) {
  int added = -1, removed = -1;
  for (int k = 0; k < d.count; ++k) {
    if (d.add[k] && added < 0) added = k;
    if (!d.add[k] && removed < 0) removed = k;
  }
  // The shared pass needs one piece of each kind; otherwise the sums are copied and every entry
  // gets its own pass. For entries off, off, on, the pair is 2 and 0, and entry 1 is left to the
  // loop below.
  if (added < 0 || removed < 0) added = removed = -1;
  for (Color c : {WHITE, BLACK}) {
    if (!(sides >> c & 1)) continue;
    const int16_t* from = src.v[c];
    int16_t* to = dst.v[c];
    const net::FeatureRows rows(n, c, view[c]);
    if (added < 0) {
      std::copy(from, from + NET_HIDDEN, to);
    } else {
      AddSubRows(to, from, rows.Row(d.piece[added], d.square[added]), rows.Row(d.piece[removed], d.square[removed]));
    }
    for (int k = 0; k < d.count; ++k) {
      if (k == added || k == removed) continue;
      if (d.add[k])
        AddRow<1>(to, rows.Row(d.piece[k], d.square[k]));
      else
        AddRow<-1>(to, rows.Row(d.piece[k], d.square[k]));
    }
  }
}

AAI_WIDE_WHERE_ALLOWED void UpdateFeatures(const net::Weights& n, int16_t* v, const int* added, int addedCount,
                                           const int* removed, int removedCount) {
  for (int k = 0; k < removedCount; ++k) AddRow<-1>(v, &n.feature[removed[k] * NET_HIDDEN]);
  for (int k = 0; k < addedCount; ++k) AddRow<1>(v, &n.feature[added[k] * NET_HIDDEN]);
}

AAI_WIDE_WHERE_ALLOWED int NetCorrection(const net::Weights& n, const Accumulator& acc, Color sideToMove,
                                         int pieceCount) {
  const int bucket = OutputBucket(pieceCount);
  const int16_t* out = &n.output[bucket * 2 * NET_HIDDEN];
  const int16_t* us = acc.v[sideToMove];
  const int16_t* them = acc.v[~sideToMove];
  int32_t sum = n.outputBias[bucket];
  // Clamping to 0..127 is the activation. It also keeps the 256 products within 127 * 32768 * 256
  // = 1,065,353,216 in size, so they fit in 32 bits with room for a bias.
  for (int i = 0; i < NET_HIDDEN; ++i) sum += int32_t(std::clamp<int16_t>(us[i], 0, NET_ACTIVATION_ONE)) * out[i];
  for (int i = 0; i < NET_HIDDEN; ++i)
    sum += int32_t(std::clamp<int16_t>(them[i], 0, NET_ACTIVATION_ONE)) * out[NET_HIDDEN + i];
  // The division by 127 * 64 = 8128 rounds towards zero, so a sum of 8127 or -8127 gives 0.
  return sum / NET_OUTPUT_SCALE;
}

}  // namespace aai
