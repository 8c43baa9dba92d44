/*
 * Writes a labelled position as one text line and reads such a line back by cutting it at the " |
 * " separators.
 */
#include "TuneData.h"

#include <cstdlib>

namespace aai {

std::string FormatLabeled(const LabeledPosition& p) {
  // A result other than exactly 1.0 or 0.0 is written as 0.5.
  std::string line = p.fen + " | " + (p.result == 1.0 ? "1.0" : p.result == 0.0 ? "0.0" : "0.5");
  if (p.scored) line += " | " + std::to_string(p.score);
  return line;
}

std::optional<LabeledPosition> ParseLabeled(const std::string& line) {
  const size_t bar = line.find(" | ");
  if (bar == std::string::npos) return std::nullopt;
  LabeledPosition p;
  p.fen = line.substr(0, bar);
  std::string r = line.substr(bar + 3);
  const size_t second = r.find(" | ");
  if (second != std::string::npos) {
    const std::string s = r.substr(second + 3);
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // "4.5" fails here because strtol stops at the dot; an empty score needs its own test, as end
    // then points at the terminator too.
    if (s.empty() || *end != '\0') return std::nullopt;
    p.scored = true;
    p.score = int(v);
    r = r.substr(0, second);
  }
  if (r == "1.0")
    p.result = 1.0;
  else if (r == "0.5")
    p.result = 0.5;
  else if (r == "0.0")
    p.result = 0.0;
  else
    return std::nullopt;
  return p;
}

}  // namespace aai
