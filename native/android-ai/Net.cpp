#include "Net.h"

#include <algorithm>

#include "NetWeights.h"

namespace aai {

namespace net {
const Weights TRAINED = {FEATURE_WEIGHTS, FEATURE_BIAS, OUTPUT_WEIGHTS, OUTPUT_BIAS};
}  // namespace net

Accumulator RefreshAccumulator(const net::Weights& n, const Piece board[64]) {
  Accumulator acc;
  acc.Reset(n);
  for (int sq = 0; sq < 64; ++sq)
    if (board[sq] != NO_PIECE) acc.Add(n, board[sq], sq);
  return acc;
}

int NetCorrection(const net::Weights& n, const Accumulator& acc, Color sideToMove) {
  const int16_t* us = acc.v[sideToMove];
  const int16_t* them = acc.v[~sideToMove];
  int32_t sum = 0;
  for (int i = 0; i < NET_HIDDEN; ++i) sum += int32_t(std::clamp<int16_t>(us[i], 0, NET_ACTIVATION_ONE)) * n.output[i];
  for (int i = 0; i < NET_HIDDEN; ++i)
    sum += int32_t(std::clamp<int16_t>(them[i], 0, NET_ACTIVATION_ONE)) * n.output[NET_HIDDEN + i];
  return (sum + n.outputBias) / (NET_ACTIVATION_ONE * NET_OUTPUT_ONE);
}

}  // namespace aai
