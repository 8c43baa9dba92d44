#include "TuneData.h"

namespace aai {

std::string FormatLabeled(const LabeledPosition& p) {
  return p.fen + " | " + (p.result == 1.0 ? "1.0" : p.result == 0.0 ? "0.0" : "0.5");
}

std::optional<LabeledPosition> ParseLabeled(const std::string& line) {
  const size_t bar = line.rfind(" | ");
  if (bar == std::string::npos) return std::nullopt;
  const std::string r = line.substr(bar + 3);
  LabeledPosition p;
  p.fen = line.substr(0, bar);
  if (r == "1.0") p.result = 1.0;
  else if (r == "0.5") p.result = 0.5;
  else if (r == "0.0") p.result = 0.0;
  else return std::nullopt;
  return p;
}

}  // namespace aai
