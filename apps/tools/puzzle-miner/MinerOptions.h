#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LineMiner.h"

namespace miner {

struct Options {
    std::uint64_t seed = 1;
    int count = 500;
    std::string out = "puzzles.json";
    std::string engine;
    std::string openings = "data/Opening/OpeningGames.csv";
    std::string confirm;
    std::string rate;     // a batch whose ratings are set again
    std::string recheck;  // a batch whose lines are looked at again, into --out
    std::vector<std::string> merge;
    std::vector<std::string> exclude;  // puzzles of these files are left out of a merge
    int stopAfter = 0;                 // 0: at count
    bool append = false;
    int from = 0;   // puzzles skipped before the check
    int first = 0;  // 0: all
    int movetime = 1000;
    Budgets budgets;
};

// Reads the command line (without the program name); false, with the reason in `error`, for an
// unknown option, a missing value or a number that is not one or out of range.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error);

}  // namespace miner
