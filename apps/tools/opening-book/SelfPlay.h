#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace chess {

// Games of the own engine against itself, written as a game collection. Each game opens with a
// few moves picked at random among the nearly best ones, then the engine plays at a fixed depth,
// so the games are varied and yet the same seed always gives the same collection.
struct SelfPlayOptions {
    int games = 1000;
    int depth = 3;  // search depth of the moves after the opening
    std::uint64_t seed = 1;
    int variedPlies = 10;    // opening plies picked at random among the nearly best
    int varietyMargin = 30;  // how much worse than the best such a move may score
    int maxPlies = 160;      // a game still running then is written as unfinished ("*")
    int threads = 4;
};

// One game in portable game notation (tag pairs, a blank line, the move text, a blank line).
std::string PlaySelfPlayGame(int index, const SelfPlayOptions& options);

// Plays options.games games on options.threads threads and writes them, in game order, to path.
// Returns false when the file cannot be written.
bool WriteSelfPlayCollection(const std::filesystem::path& path, const SelfPlayOptions& options);

}  // namespace chess
