// The text format of the tuning data: one position a line, "FEN | result", the result from
// White's side (1.0 win, 0.5 draw, 0.0 loss).
#pragma once

#include <optional>
#include <string>

namespace aai {

struct LabeledPosition {
  std::string fen;
  double result = 0.5;
};

std::string FormatLabeled(const LabeledPosition& p);
// Nothing for a line without " | " or with a result other than 0, 0.5 or 1.
std::optional<LabeledPosition> ParseLabeled(const std::string& line);

}  // namespace aai
