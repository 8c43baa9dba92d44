#pragma once

#include <optional>
#include <string>
#include <vector>

#include "UciAnalyser.h"

namespace miner {

struct CheckedLine {
    std::string fen;
    std::vector<std::string> moves;
};

// Whether the engine, searching each solver position of the line for `milliseconds` at full
// strength, plays every solver move of it.
bool EngineConfirms(Analyser& engine, const CheckedLine& line, int milliseconds);

// The lines of a batch file; nothing when it is not a batch (see ReadPuzzles).
std::optional<std::vector<CheckedLine>> ReadBatchFile(const std::string& path);

}  // namespace miner
