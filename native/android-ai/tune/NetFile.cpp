/*
 * Scales the trainer's float weights to the engine net's integers and back, and prints the
 * integers as C++ source. Both conversions use the same scale for each array and so must change
 * together; a round trip through them gives a float net that carries the rounding error.
 */
#include "NetFile.h"

#include <algorithm>
#include <cmath>

namespace aai {

namespace {

// Rounds to nearest, halves away from zero. The clamp comes before the cast, so 40000.2 becomes
// 32767 instead of wrapping.
int16_t ToInt16(double v) { return int16_t(std::clamp(std::lround(v), -32767L, 32767L)); }

template <class T>
void AppendArray(std::string& out, const char* decl, const std::vector<T>& v) {
  out += decl;
  out += " = {";
  for (size_t i = 0; i < v.size(); ++i) {
    if (i % 16 == 0) out += "\n   ";
    out += ' ' + std::to_string(v[i]) + ',';
  }
  out += "\n};\n";
}

}  // namespace

QuantisedNet Quantise(const FloatNet& net) {
  QuantisedNet q;
  for (float w : net.feature) q.feature.push_back(ToInt16(double(w) * NET_ACTIVATION_ONE));
  for (float w : net.featureBias) q.featureBias.push_back(ToInt16(double(w) * NET_ACTIVATION_ONE));
  for (float w : net.output) q.output.push_back(ToInt16(double(w) * NET_OUTPUT_ONE));
  for (float b : net.outputBias) q.outputBias.push_back(int32_t(std::lround(double(b) * NET_OUTPUT_SCALE)));
  return q;
}

// Writes into arrays that FloatNet has already sized, so q must not hold more entries than they
// do.
FloatNet Dequantise(const QuantisedNet& q) {
  FloatNet net;
  for (size_t i = 0; i < q.feature.size(); ++i) net.feature[i] = float(q.feature[i]) / NET_ACTIVATION_ONE;
  for (size_t i = 0; i < q.featureBias.size(); ++i) net.featureBias[i] = float(q.featureBias[i]) / NET_ACTIVATION_ONE;
  for (size_t i = 0; i < q.output.size(); ++i) net.output[i] = float(q.output[i]) / NET_OUTPUT_ONE;
  for (size_t i = 0; i < q.outputBias.size(); ++i)
    net.outputBias[i] = float(double(q.outputBias[i]) / NET_OUTPUT_SCALE);
  return net;
}

// The note sits behind a single comment marker, so a line break in it would spill text into the
// code.
std::string NetSource(const QuantisedNet& q, const std::string& note) {
  std::string out = "// The correction net's weights (see Net.h), written by android-ai-nettrain.\n// " + note +
                    "\n#pragma once\n\n#include \"Net.h\"\n\nnamespace aai::net {\n\n";
  AppendArray(out, "alignas(64) constexpr int16_t FEATURE_WEIGHTS[NET_INPUTS * NET_HIDDEN]", q.feature);
  AppendArray(out, "constexpr int16_t FEATURE_BIAS[NET_HIDDEN]", q.featureBias);
  AppendArray(out, "constexpr int16_t OUTPUT_WEIGHTS[NET_OUTPUT_BUCKETS * 2 * NET_HIDDEN]", q.output);
  AppendArray(out, "constexpr int32_t OUTPUT_BIAS[NET_OUTPUT_BUCKETS]", q.outputBias);
  out += "\n}  // namespace aai::net\n";
  return out;
}

}  // namespace aai
