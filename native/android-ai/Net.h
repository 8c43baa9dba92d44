// A small learned correction added to the hand-written evaluation: 768 inputs per perspective
// (piece colour relative to the perspective, type, square mirrored for Black, and left to right
// when the perspective's king is on files a-d), one hidden layer of NET_HIDDEN
// clipped-ReLU neurons with weights shared by both perspectives, and a linear output from
// [side to move, other side], one of NET_OUTPUT_BUCKETS chosen by the number of pieces. All
// integers, so the accumulator that Position keeps up to date as pieces move equals a refresh
// from the board exactly.
#pragma once

#include <cstdint>

#include "Types.h"

namespace aai {

constexpr int NET_INPUTS = 768;
constexpr int NET_HIDDEN = 128;
// The output layer is chosen by how many pieces are left, so that the same hidden features can
// count differently in the middle game and the ending.
constexpr int NET_OUTPUT_BUCKETS = 8;
constexpr int OutputBucket(int pieceCount) {
  return pieceCount < 2 ? 0 : pieceCount >= 30 ? NET_OUTPUT_BUCKETS - 1 : (pieceCount - 2) / 4;
}
// A hidden neuron's activation 1.0 is NET_ACTIVATION_ONE in the accumulator; an output weight
// of one centipawn per unit of activation is NET_OUTPUT_ONE.
constexpr int NET_ACTIVATION_ONE = 127;
constexpr int NET_OUTPUT_ONE = 64;
// One centipawn of output: the activation times an output weight.
constexpr int32_t NET_OUTPUT_SCALE = NET_ACTIVATION_ONE * NET_OUTPUT_ONE;

namespace net {

// A table of weights: feature[feature * NET_HIDDEN + neuron]; per output bucket b,
// output[b * 2 * NET_HIDDEN + neuron] for the side to move and the next NET_HIDDEN for the other
// side, and outputBias[b] in units of NET_OUTPUT_SCALE.
struct Weights {
  const int16_t* feature;
  const int16_t* featureBias;
  const int16_t* output;
  const int32_t* outputBias;
};

// The table the engine plays with (NetWeights.h).
extern const Weights TRAINED;

// A perspective whose king stands on files a-d sees the board mirrored left to right, so that
// what lies around its king means the same on both wings.
constexpr bool Mirrored(int kingSq) { return (kingSq & 7) < 4; }

constexpr int FeatureIndex(Color perspective, Piece p, int sq, bool mirrored) {
  return ((ColorOf(p) != perspective) * 6 + TypeOf(p)) * 64 + (RelativeSquare(perspective, sq) ^ (mirrored ? 7 : 0));
}

}  // namespace net

// The hidden layer's input sums, by perspective (White, Black). Add and Remove take whether each
// perspective is mirrored, as the kings stand.
struct Accumulator {
  alignas(32) int16_t v[2][NET_HIDDEN];

  void Reset(const net::Weights& n) {
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < NET_HIDDEN; ++i) v[c][i] = n.featureBias[i];
  }
  void Add(const net::Weights& n, Piece p, int sq, const bool mirrored[2]) {
    const int16_t* w = &n.feature[net::FeatureIndex(WHITE, p, sq, mirrored[WHITE]) * NET_HIDDEN];
    const int16_t* b = &n.feature[net::FeatureIndex(BLACK, p, sq, mirrored[BLACK]) * NET_HIDDEN];
    for (int i = 0; i < NET_HIDDEN; ++i) v[WHITE][i] = int16_t(v[WHITE][i] + w[i]);
    for (int i = 0; i < NET_HIDDEN; ++i) v[BLACK][i] = int16_t(v[BLACK][i] + b[i]);
  }
  void Remove(const net::Weights& n, Piece p, int sq, const bool mirrored[2]) {
    const int16_t* w = &n.feature[net::FeatureIndex(WHITE, p, sq, mirrored[WHITE]) * NET_HIDDEN];
    const int16_t* b = &n.feature[net::FeatureIndex(BLACK, p, sq, mirrored[BLACK]) * NET_HIDDEN];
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
  // A king that changed wings changes every feature of its side's view.
  bool KingChangedWings() const {
    for (int k = 0; k < count; ++k)
      if (TypeOf(piece[k]) == KING && !add[k])
        for (int j = 0; j < count; ++j)
          if (piece[j] == piece[k] && add[j]) return net::Mirrored(square[j]) != net::Mirrored(square[k]);
    return false;
  }
};

// The sums after a move that took no king to the other wing: src with d applied. The first piece
// taken off and the first put on share one pass, so that a quiet move costs one pass over the sums.
void ApplyDelta(const net::Weights& n, const Accumulator& src, const NetDelta& d, const bool mirrored[2],
                Accumulator& dst);

// The accumulator of a board (64 squares, NO_PIECE for empty ones) computed from scratch.
Accumulator RefreshAccumulator(const net::Weights& n, const Piece board[64]);

// The net's correction in centipawns from the side to move's view, with pieceCount pieces
// (kings included) on the board.
int NetCorrection(const net::Weights& n, const Accumulator& acc, Color sideToMove, int pieceCount);

}  // namespace aai
