#include "Net.h"

#include <algorithm>

#include "NetWeights.h"

namespace aai {

namespace net {
const Weights TRAINED = {FEATURE_WEIGHTS, FEATURE_BIAS, OUTPUT_WEIGHTS, OUTPUT_BIAS};
}  // namespace net

Accumulator RefreshAccumulator(const net::Weights& n, const Piece board[64]) {
  int view[2] = {0, 0};
  for (int sq = 0; sq < 64; ++sq)
    if (board[sq] != NO_PIECE && TypeOf(board[sq]) == KING) view[ColorOf(board[sq])] = net::KingView(ColorOf(board[sq]), sq);
  Accumulator acc;
  for (Color c : {WHITE, BLACK}) {
    std::copy(n.featureBias, n.featureBias + NET_HIDDEN, acc.v[c]);
    for (int sq = 0; sq < 64; ++sq)
      if (board[sq] != NO_PIECE) AddFeature<1>(n, acc.v[c], c, board[sq], sq, view[c]);
  }
  return acc;
}

// The net's loops run twice as wide where the processor allows.
__attribute__((target_clones("avx2", "default")))
void ApplyDelta(const net::Weights& n, const int16_t* src, const NetDelta& d, Color perspective, int view,
                int16_t* dst) {
  int added = -1, removed = -1;
  for (int k = 0; k < d.count; ++k) {
    if (d.add[k] && added < 0) added = k;
    if (!d.add[k] && removed < 0) removed = k;
  }
  if (added < 0 || removed < 0) {
    std::copy(src, src + NET_HIDDEN, dst);
    added = removed = -1;
  } else {
    const int16_t* a = &n.feature[net::FeatureIndex(perspective, d.piece[added], d.square[added], view) * NET_HIDDEN];
    const int16_t* r = &n.feature[net::FeatureIndex(perspective, d.piece[removed], d.square[removed], view) * NET_HIDDEN];
    for (int i = 0; i < NET_HIDDEN; ++i) dst[i] = int16_t(src[i] + a[i] - r[i]);
  }
  for (int k = 0; k < d.count; ++k) {
    if (k == added || k == removed) continue;
    if (d.add[k]) AddFeature<1>(n, dst, perspective, d.piece[k], d.square[k], view);
    else AddFeature<-1>(n, dst, perspective, d.piece[k], d.square[k], view);
  }
}

__attribute__((target_clones("avx2", "default")))
int NetCorrection(const net::Weights& n, const Accumulator& acc, Color sideToMove, int pieceCount) {
  const int bucket = OutputBucket(pieceCount);
  const int16_t* out = &n.output[bucket * 2 * NET_HIDDEN];
  const int16_t* us = acc.v[sideToMove];
  const int16_t* them = acc.v[~sideToMove];
  int32_t sum = n.outputBias[bucket];
  for (int i = 0; i < NET_HIDDEN; ++i) sum += int32_t(std::clamp<int16_t>(us[i], 0, NET_ACTIVATION_ONE)) * out[i];
  for (int i = 0; i < NET_HIDDEN; ++i)
    sum += int32_t(std::clamp<int16_t>(them[i], 0, NET_ACTIVATION_ONE)) * out[NET_HIDDEN + i];
  return sum / NET_OUTPUT_SCALE;
}

}  // namespace aai
