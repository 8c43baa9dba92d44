#include "Net.h"

#include <algorithm>

#include "NetWeights.h"

namespace aai {

namespace net {
const Weights TRAINED = {FEATURE_WEIGHTS, FEATURE_BIAS, OUTPUT_WEIGHTS, OUTPUT_BIAS};
}  // namespace net

Accumulator RefreshAccumulator(const net::Weights& n, const Piece board[64]) {
  bool mirrored[2] = {false, false};
  for (int sq = 0; sq < 64; ++sq)
    if (board[sq] != NO_PIECE && TypeOf(board[sq]) == KING) mirrored[ColorOf(board[sq])] = net::Mirrored(sq);
  Accumulator acc;
  acc.Reset(n);
  for (int sq = 0; sq < 64; ++sq)
    if (board[sq] != NO_PIECE) acc.Add(n, board[sq], sq, mirrored);
  return acc;
}

void ApplyDelta(const net::Weights& n, const Accumulator& src, const NetDelta& d, const bool mirrored[2],
                Accumulator& dst) {
  int added = -1, removed = -1;
  for (int k = 0; k < d.count; ++k) {
    if (d.add[k] && added < 0) added = k;
    if (!d.add[k] && removed < 0) removed = k;
  }
  if (added < 0 || removed < 0) {
    dst = src;
    added = removed = -1;
  } else {
    for (Color c : {WHITE, BLACK}) {
      const int16_t* a = &n.feature[net::FeatureIndex(c, d.piece[added], d.square[added], mirrored[c]) * NET_HIDDEN];
      const int16_t* r = &n.feature[net::FeatureIndex(c, d.piece[removed], d.square[removed], mirrored[c]) * NET_HIDDEN];
      for (int i = 0; i < NET_HIDDEN; ++i) dst.v[c][i] = int16_t(src.v[c][i] + a[i] - r[i]);
    }
  }
  for (int k = 0; k < d.count; ++k) {
    if (k == added || k == removed) continue;
    if (d.add[k]) dst.Add(n, d.piece[k], d.square[k], mirrored);
    else dst.Remove(n, d.piece[k], d.square[k], mirrored);
  }
}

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
