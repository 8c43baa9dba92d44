// The text format of the tuning data: one position a line, "FEN | result" or
// "FEN | result | score", the result from White's side (1.0 win, 0.5 draw, 0.0 loss) and the
// score the generator's search gave the position (centipawns, White's side).
#pragma once

#include <optional>
#include <string>

namespace aai {

struct LabeledPosition {
  std::string fen;
  double result = 0.5;
  bool scored = false;  // whether score holds the search's value
  int score = 0;
};

std::string FormatLabeled(const LabeledPosition& p);
// Nothing for a line without " | ", with a result other than 0, 0.5 or 1, or with a score that
// is not a whole number.
std::optional<LabeledPosition> ParseLabeled(const std::string& line);

}  // namespace aai
