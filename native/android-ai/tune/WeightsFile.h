// Writes a table of evaluation weights as the EvalWeights.h the engine compiles in.
#pragma once

#include <string>

#include "EvalLayout.h"

namespace aai {

// weights holds w::COUNT entries; note is a line saying where they came from.
std::string WeightsSource(const Score* weights, const std::string& note);

}  // namespace aai
