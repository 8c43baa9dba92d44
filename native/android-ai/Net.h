// A small learned correction added to the hand-written evaluation: 768 inputs per perspective
// (piece colour relative to the perspective, type, square mirrored for Black), one hidden layer
// of NET_HIDDEN clipped-ReLU neurons with weights shared by both perspectives, and a linear
// output from [side to move, other side]. All integers, so the accumulator that Position keeps
// up to date as pieces move equals a refresh from the board exactly.
#pragma once

#include <cstdint>

#include "Types.h"

namespace aai {

constexpr int NET_INPUTS = 768;
constexpr int NET_HIDDEN = 128;
// A hidden neuron's activation 1.0 is NET_ACTIVATION_ONE in the accumulator; an output weight
// of one centipawn per unit of activation is NET_OUTPUT_ONE.
constexpr int NET_ACTIVATION_ONE = 127;
constexpr int NET_OUTPUT_ONE = 64;

namespace net {

// A table of weights: feature[feature * NET_HIDDEN + neuron], output[neuron] for the side to
// move and output[NET_HIDDEN + neuron] for the other side, the output bias in units of
// NET_ACTIVATION_ONE * NET_OUTPUT_ONE.
struct Weights {
  const int16_t* feature;
  const int16_t* featureBias;
  const int16_t* output;
  int32_t outputBias;
};

// The table the engine plays with (NetWeights.h).
extern const Weights TRAINED;

constexpr int FeatureIndex(Color perspective, Piece p, int sq) {
  return ((ColorOf(p) != perspective) * 6 + TypeOf(p)) * 64 + RelativeSquare(perspective, sq);
}

}  // namespace net

// The hidden layer's input sums, by perspective (White, Black).
struct Accumulator {
  alignas(32) int16_t v[2][NET_HIDDEN];

  void Reset(const net::Weights& n) {
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < NET_HIDDEN; ++i) v[c][i] = n.featureBias[i];
  }
  void Add(const net::Weights& n, Piece p, int sq) {
    const int16_t* w = &n.feature[net::FeatureIndex(WHITE, p, sq) * NET_HIDDEN];
    const int16_t* b = &n.feature[net::FeatureIndex(BLACK, p, sq) * NET_HIDDEN];
    for (int i = 0; i < NET_HIDDEN; ++i) v[WHITE][i] = int16_t(v[WHITE][i] + w[i]);
    for (int i = 0; i < NET_HIDDEN; ++i) v[BLACK][i] = int16_t(v[BLACK][i] + b[i]);
  }
  void Remove(const net::Weights& n, Piece p, int sq) {
    const int16_t* w = &n.feature[net::FeatureIndex(WHITE, p, sq) * NET_HIDDEN];
    const int16_t* b = &n.feature[net::FeatureIndex(BLACK, p, sq) * NET_HIDDEN];
    for (int i = 0; i < NET_HIDDEN; ++i) v[WHITE][i] = int16_t(v[WHITE][i] - w[i]);
    for (int i = 0; i < NET_HIDDEN; ++i) v[BLACK][i] = int16_t(v[BLACK][i] - b[i]);
  }
  bool operator==(const Accumulator&) const = default;
};

// The pieces one move took off and put on (a capturing promotion changes five).
struct NetDelta {
  Piece piece[6];
  uint8_t square[6];
  bool add[6];
  int count = 0;
  void Push(Piece p, int sq, bool isAdd) {
    piece[count] = p;
    square[count] = uint8_t(sq);
    add[count] = isAdd;
    ++count;
  }
};

// The sums after a move: src with d applied. The first piece taken off and the first put on
// share one pass, so that a quiet move costs a single pass over the sums.
void ApplyDelta(const net::Weights& n, const Accumulator& src, const NetDelta& d, Accumulator& dst);

// The accumulator of a board (64 squares, NO_PIECE for empty ones) computed from scratch.
Accumulator RefreshAccumulator(const net::Weights& n, const Piece board[64]);

// The net's correction in centipawns from the side to move's view.
int NetCorrection(const net::Weights& n, const Accumulator& acc, Color sideToMove);

}  // namespace aai
