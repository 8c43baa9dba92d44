#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LineMiner.h"
#include "UciAnalyser.h"

namespace miner {

struct MiningStats {
    int games = 0;
    int candidates = 0;
};

// Keeps a batch of `count` puzzles spread over the phases and over mate and material puzzles
// instead of taking whatever the first games offer most: at most four in five from one phase
// (self-play sets most of its puzzles in the middlegame, and few lines of more than one move in
// the opening or the endgame), at most half mates, at most 30 % one-move puzzles.
struct Spread {
    int count;
    std::map<std::string, int> byPhase;
    int mates = 0;
    int oneMove = 0;
    bool PhaseHasRoom(const std::string& phase) const;
    bool Accepts(const MinedPuzzle& p) const;
    void Add(const MinedPuzzle& p);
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
