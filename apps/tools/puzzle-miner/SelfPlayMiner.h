#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "LineMiner.h"
#include "UciAnalyser.h"

namespace miner {

struct MiningStats {
    int games = 0;
    int candidates = 0;
};

// Plays native-engine games against itself from seeded random openings, mostly with the engine's
// best moves and now and then a shallow search's or a random one, and mines a puzzle wherever the
// opponent's move left one. Calls onFound for each of `count` puzzles, spread over the phases
// and kinds, and stops early when it returns false. The same seed and engine build give the same
// puzzles.
// `already` are puzzles of an earlier run that the batch continues: they count towards `count`
// and the spread.
void MineSelfPlay(UciAnalyser& engine, const Budgets& budgets, std::uint64_t seed, int count,
                  const std::function<bool(const MinedPuzzle&, const MiningStats&)>& onFound,
                  MiningStats& stats, const std::vector<MinedPuzzle>& already = {});

}  // namespace miner
