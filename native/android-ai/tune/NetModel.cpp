#include "NetModel.h"

#include <algorithm>

namespace aai {

NetInput MakeNetInput(const Position& pos) {
  NetInput in;
  for (int sq = 0; sq < 64; ++sq)
    if (pos.PieceOn(sq) != NO_PIECE && in.count < 32)
      in.feature[in.count++] = uint16_t(net::FeatureIndex(WHITE, pos.PieceOn(sq), sq));
  in.blackToMove = pos.SideToMove() == BLACK;
  return in;
}

float NetForward(const FloatNet& net, const NetInput& in, float hidden[2][NET_HIDDEN]) {
  float y = net.outputBias;
  for (int p = 0; p < 2; ++p) {
    const bool blackView = (p == 0) == bool(in.blackToMove);
    float* h = hidden[p];
    std::copy(net.featureBias.begin(), net.featureBias.end(), h);
    for (int i = 0; i < in.count; ++i) {
      const int f = blackView ? BlackFeature(in.feature[i]) : in.feature[i];
      const float* w = &net.feature[size_t(f) * NET_HIDDEN];
      for (int j = 0; j < NET_HIDDEN; ++j) h[j] += w[j];
    }
    const float* v = &net.output[size_t(p) * NET_HIDDEN];
    for (int j = 0; j < NET_HIDDEN; ++j) y += std::clamp(h[j], 0.0f, 1.0f) * v[j];
  }
  return y;
}

}  // namespace aai
