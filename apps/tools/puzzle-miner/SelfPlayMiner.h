#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LineMiner.h"
#include "OpeningStarts.h"
#include "UciAnalyser.h"

namespace miner {

struct MiningStats {
    int games = 0;
    int candidates = 0;
};

// Keeps a batch of `count` puzzles spread instead of taking whatever the games offer most: at
// most three in five from one phase, at most half mates, at most a third on any one motif, and
// a share of each 200-point rating band (from 0-199 up): at most 24 % in a band below 1000, where
// the lines every engine player solves are rated, and 26 % in any band above, so that the batch's
// middle half runs from about 1100 to about 1700.
struct Spread {
    int count;
    std::map<std::string, int> byPhase;
    std::map<std::string, int> byMotif;
    std::map<int, int> byBand;
    int mates = 0;

    bool PhaseHasRoom(const std::string& phase) const;
    bool Accepts(const MinedPuzzle& p) const;
    int BandCap(int band) const;
    void Add(const MinedPuzzle& p);
};

// Plays native-engine games against itself from real opening lines, mostly with the engine's
// best moves and now and then a shallow search's or a random one, and mines a puzzle wherever the
// opponent's move left one. Calls onFound for each of `count` puzzles, spread over the phases,
// motifs and ratings (each line rated by `rater`, an engine of its own, so that the rating's
// searches leave nothing in the mining engine's hash), and stops early when it returns false. The
// same seed, openings and engine build give the same puzzles. `already` are puzzles of an earlier
// run that the batch continues: they count towards `count` and the spread.
void MineSelfPlay(Analyser& engine, Analyser& rater, const Budgets& budgets,
                  const OpeningStarts& openings, std::uint64_t seed, int count,
                  const std::function<bool(const MinedPuzzle&, const MiningStats&)>& onFound,
                  MiningStats& stats, const std::vector<MinedPuzzle>& already = {});

}  // namespace miner
