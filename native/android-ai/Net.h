// A small learned correction added to the hand-written evaluation: 768 inputs per perspective
// (piece colour relative to the perspective, type, square mirrored for Black, and left to right
// when the perspective's king is on files a-d) in one of NET_KING_BUCKETS sets chosen by where
// that king stands, one hidden layer of NET_HIDDEN
// clipped-ReLU neurons with weights shared by both perspectives, and a linear output from
// [side to move, other side], one of NET_OUTPUT_BUCKETS chosen by the number of pieces. All
// integers, so the accumulator that Position keeps up to date as pieces move equals a refresh
// from the board exactly.
#pragma once

#include <cstdint>

#include "Types.h"

namespace aai {

constexpr int NET_KING_BUCKETS = 4;
constexpr int NET_INPUTS = 768 * NET_KING_BUCKETS;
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

// Which set of inputs a perspective uses, by its king's rank (relative to the perspective) and
// file (e..h, after mirroring).
constexpr int8_t KING_BUCKET[8][4] = {{1, 1, 0, 0}, {2, 2, 2, 2}, {3, 3, 3, 3}, {3, 3, 3, 3},
                                      {3, 3, 3, 3}, {3, 3, 3, 3}, {3, 3, 3, 3}, {3, 3, 3, 3}};

// How a perspective sees the board, from where its king stands: mirrored left to right while the
// king is on files a-d, so that what lies around it means the same on both wings (bit 0), and
// which set of inputs it uses (the rest).
constexpr int KingView(Color perspective, int kingSq) {
  const int file = kingSq & 7, rank = RelativeSquare(perspective, kingSq) >> 3;
  const bool mirrored = file < 4;
  return KING_BUCKET[rank][(mirrored ? 7 - file : file) - 4] * 2 + mirrored;
}

// The first input of each piece's block of 64, by perspective and piece (colour relative to the
// perspective, then type).
struct PieceBlocks {
  int16_t start[2][16] = {};
  constexpr PieceBlocks() {
    for (int c = 0; c < 2; ++c)
      for (int p = 0; p < 16; ++p) start[c][p] = int16_t((((p >> 3) != c) * 6 + (p & 7)) * 64);
  }
};
inline constexpr PieceBlocks PIECE_BLOCKS{};

// What a perspective and view do to a square: mirrored ranks for Black, mirrored files for the
// king on files a-d.
constexpr int SquareFlip(Color perspective, int view) { return perspective * 56 ^ (view & 1 ? 7 : 0); }

constexpr int FeatureIndex(Color perspective, Piece p, int sq, int view) {
  return (view >> 1) * 768 + PIECE_BLOCKS.start[perspective][p] + (sq ^ SquareFlip(perspective, view));
}

// The weight rows of one perspective's inputs in one view, with the parts that depend on the
// view worked out once.
struct FeatureRows {
  const int16_t* base;
  const int16_t* block;
  int flip;
  FeatureRows(const Weights& n, Color perspective, int view)
      : base(n.feature + (view >> 1) * 768 * NET_HIDDEN),
        block(PIECE_BLOCKS.start[perspective]),
        flip(SquareFlip(perspective, view)) {}
  const int16_t* Row(Piece p, int sq) const { return base + (block[p] + (sq ^ flip)) * NET_HIDDEN; }
};

}  // namespace net

// One perspective's hidden-layer sums with an input's weight row w added (Sign 1) or taken off
// (Sign -1).
// The sums never overlap a weight row: saying so spares the compiler's overlap tests.
template <int Sign>
inline void AddRow(int16_t* __restrict v, const int16_t* __restrict w) {
  for (int i = 0; i < NET_HIDDEN; ++i) v[i] = int16_t(v[i] + Sign * w[i]);
}

// dst = src + a - r over one perspective's sums.
inline void AddSubRows(int16_t* __restrict dst, const int16_t* __restrict src, const int16_t* __restrict a,
                       const int16_t* __restrict r) {
  for (int i = 0; i < NET_HIDDEN; ++i) dst[i] = int16_t(src[i] + a[i] - r[i]);
}

// The hidden layer's input sums, by perspective (White, Black).
struct Accumulator {
  alignas(32) int16_t v[2][NET_HIDDEN];
  bool operator==(const Accumulator&) const = default;
};

// The pieces one move took off and put on (a capturing promotion changes five).
struct NetDelta {
  Piece piece[6];
  uint8_t square[6];
  bool add[6];
  int count = 0;
  int kingsChanged = 0;  // see KingsChangedView
  void Clear() { count = kingsChanged = 0; }
  void Push(Piece p, int sq, bool isAdd) {
    // A king is put on right after it was taken off its old square: compare the two views.
    if (isAdd && TypeOf(p) == KING)
      for (int k = 0; k < count; ++k)
        if (piece[k] == p && !add[k]) {
          const Color c = ColorOf(p);
          kingsChanged |= int(net::KingView(c, sq) != net::KingView(c, square[k])) << c;
        }
    piece[count] = p;
    square[count] = uint8_t(sq);
    add[count] = isAdd;
    ++count;
  }
  // A king that changed its view changes every feature of its side's sums: bit c is set when
  // colour c's king did.
  int KingsChangedView() const { return kingsChanged; }
};

// The sums of the perspectives in `sides` (bit c for colour c) after a move that did not change
// their views: src with d applied. The first piece taken off and the first put on share one pass,
// so that a quiet move costs one pass over each side's sums.
void ApplyDelta(const net::Weights& n, const Accumulator& src, const NetDelta& d, const int view[2], int sides,
                Accumulator& dst);

// One perspective's sums with the feature rows `added` put on and `removed` taken off.
void UpdateFeatures(const net::Weights& n, int16_t* v, const int* added, int addedCount, const int* removed,
                    int removedCount);

// The accumulator of a board (64 squares, NO_PIECE for empty ones) computed from scratch.
Accumulator RefreshAccumulator(const net::Weights& n, const Piece board[64]);

// The net's correction in centipawns from the side to move's view, with pieceCount pieces
// (kings included) on the board.
int NetCorrection(const net::Weights& n, const Accumulator& acc, Color sideToMove, int pieceCount);

}  // namespace aai
