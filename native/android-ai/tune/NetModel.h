// The correction net in float, as the trainer fits it: the same shape and perspectives as the
// engine's integer net (Net.h), hidden sums in activation units (1.0 is the top of the clipped
// ReLU), output weights and bias in centipawns.
#pragma once

#include <cstdint>
#include <vector>

#include "Net.h"
#include "Position.h"

namespace aai {

struct FloatNet {
  std::vector<float> feature = std::vector<float>(size_t(NET_INPUTS) * NET_HIDDEN);
  std::vector<float> featureBias = std::vector<float>(NET_HIDDEN);
  std::vector<float> output = std::vector<float>(NET_OUTPUT_BUCKETS * 2 * NET_HIDDEN);
  std::vector<float> outputBias = std::vector<float>(NET_OUTPUT_BUCKETS);
};

// A position's pieces as features from White's side (not mirrored, first set of inputs), the
// side to move, and each colour's view (net::KingView).
struct NetInput {
  uint16_t feature[32];
  uint8_t count = 0;
  uint8_t blackToMove = 0;
  uint8_t view[2] = {0, 0};
};

NetInput MakeNetInput(const Position& pos);

// The feature of the same piece seen from Black's side.
constexpr int BlackFeature(int whiteFeature) { return ((whiteFeature + 384) % 768) ^ 56; }

// Feature i of the input as the perspective of the given colour sees it.
inline int PerspectiveFeature(const NetInput& in, int i, Color c) {
  const int f = c == BLACK ? BlackFeature(in.feature[i]) : in.feature[i];
  return (in.view[c] >> 1) * 768 + (in.view[c] & 1 ? f ^ 7 : f);
}

// The output in centipawns, side to move's view; fills the hidden sums of the side to move
// (hidden[0]) and of the other side (hidden[1]).
float NetForward(const FloatNet& net, const NetInput& in, float hidden[2][NET_HIDDEN]);

}  // namespace aai
