#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace miner {

// The "puzzles" array of a batch file ({"puzzles": [...]}); null when the file cannot be read or
// is not a batch: every entry must have a readable "fen", at least two string "moves" and an
// integer "rating".
nlohmann::json ReadPuzzles(const std::string& path);

// Writes the batch next to `path` and renames it over `path` only once all of it is written, so
// the file is always a whole batch; false, with the reason in `error`, when it cannot be.
bool WriteBatch(const std::string& path, const nlohmann::json& puzzles, std::string& error);

}  // namespace miner
