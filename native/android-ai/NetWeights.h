// The correction net's weights (see Net.h). All zero: no correction.
#pragma once

#include "Net.h"

namespace aai::net {

alignas(64) constexpr int16_t FEATURE_WEIGHTS[NET_INPUTS * NET_HIDDEN] = {};
constexpr int16_t FEATURE_BIAS[NET_HIDDEN] = {};
constexpr int16_t OUTPUT_WEIGHTS[2 * NET_HIDDEN] = {};
constexpr int32_t OUTPUT_BIAS = 0;

}  // namespace aai::net
