/*
 * Records a position's pieces once from White's side, then derives both perspectives from that
 * record to sum the net's output, side to move first.
 */
#include "NetModel.h"

#include <algorithm>

namespace aai {

NetInput MakeNetInput(const Position& pos) {
  NetInput in;
  // The cap of 32 matches the feature array's length; further pieces are ignored rather than
  // written past its end.
  for (int sq = 0; sq < 64; ++sq)
    if (pos.PieceOn(sq) != NO_PIECE && in.count < 32)
      in.feature[in.count++] = uint16_t(net::FeatureIndex(WHITE, pos.PieceOn(sq), sq, 0));
  in.blackToMove = pos.SideToMove() == BLACK;
  for (Color c : {WHITE, BLACK}) in.view[c] = uint8_t(net::KingView(c, pos.KingSquare(c)));
  return in;
}

float NetForward(const FloatNet& net, const NetInput& in, float hidden[2][NET_HIDDEN]) {
  const int bucket = OutputBucket(in.count);
  float y = net.outputBias[size_t(bucket)];
  for (int p = 0; p < 2; ++p) {
    // With Black to move, p = 0 gives BLACK and p = 1 WHITE; with White to move, the reverse.
    const Color view = (p == 0) == bool(in.blackToMove) ? BLACK : WHITE;
    float* h = hidden[p];
    std::copy(net.featureBias.begin(), net.featureBias.end(), h);
    for (int i = 0; i < in.count; ++i) {
      const float* w = &net.feature[size_t(PerspectiveFeature(in, i, view)) * NET_HIDDEN];
      for (int j = 0; j < NET_HIDDEN; ++j) h[j] += w[j];
    }
    const float* v = &net.output[size_t(bucket * 2 + p) * NET_HIDDEN];
    for (int j = 0; j < NET_HIDDEN; ++j) y += std::clamp(h[j], 0.0f, 1.0f) * v[j];
  }
  return y;
}

}  // namespace aai
