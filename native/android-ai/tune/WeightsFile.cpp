/*
 * Builds the source text of the weight table, one commented block per section. The cells carry no
 * index, so they land on the right weights only while WEIGHT_SECTIONS lists the sections in index
 * order without gaps.
 */
#include "WeightsFile.h"

#include <cstdio>

namespace aai {

std::string WeightsSource(const Score* weights, const std::string& note) {
  std::string out = "// The evaluation's weights (layout in EvalLayout.h), written by android-ai-tune.\n// " + note +
                    "\n#pragma once\n\n#include \"EvalLayout.h\"\n\nnamespace aai {\n\n"
                    "inline constexpr Score EVAL_WEIGHTS[w::COUNT] = {\n";
  for (const WeightSection& sec : WEIGHT_SECTIONS) {
    out += "    // " + std::string(sec.name) + "\n";
    for (int i = 0; i < sec.size; ++i) {
      if (i % sec.perLine == 0) out += "   ";
      char cell[32];
      std::snprintf(cell, sizeof cell, " {%d, %d},", weights[sec.start + i].mg, weights[sec.start + i].eg);
      out += cell;
      // Ends a full row or the section's last one: 10 weights at 8 per line give rows of 8 and 2.
      if (i % sec.perLine == sec.perLine - 1 || i == sec.size - 1) out += "\n";
    }
  }
  return out + "};\n\n}  // namespace aai\n";
}

}  // namespace aai
