// Quantises a trained correction net and writes it as the NetWeights.h the engine compiles in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Net.h"
#include "NetModel.h"

namespace aai {

struct QuantisedNet {
  std::vector<int16_t> feature, featureBias, output;
  std::vector<int32_t> outputBias;
  // The table for the engine's integer net; valid while this object lives unchanged.
  net::Weights View() const { return {feature.data(), featureBias.data(), output.data(), outputBias.data()}; }
};

// Rounds to the engine's fixed-point units, limited to what int16 holds.
QuantisedNet Quantise(const FloatNet& net);
// The float net that the quantised one stands for.
FloatNet Dequantise(const QuantisedNet& q);
// note is a line saying where the weights came from.
std::string NetSource(const QuantisedNet& q, const std::string& note);

}  // namespace aai
