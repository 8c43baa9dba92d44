#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "puzzles/PuzzleBatch.h"

namespace chess {

// A motif a player may ask for: the theme the puzzles carry and the name shown.
struct Motif {
    const char* theme;
    const char* name;
};
const std::vector<Motif>& KnownMotifs();
// The names of the known motifs among a puzzle's themes, in the order of KnownMotifs; a mate
// whose length the themes give ("mateIn2") is named with it ("Mate in 2").
std::vector<std::string> MotifNames(const Puzzle& puzzle);

// The rated puzzles shipped in the read-only data folder.
std::filesystem::path PuzzlePoolFile();
// The puzzles of the pool whose lines play: "Pool.json", or while none is shipped the shipped
// batch. Empty (with a log line) when neither can be read.
std::vector<Puzzle> ReadPuzzlePool();
// The motifs of KnownMotifs that some puzzle of the pool carries.
std::vector<Motif> MotifsIn(const std::vector<Puzzle>& pool);

// The puzzle rated nearest to `target` that carries one of `themes` (any puzzle when empty)
// and is not among `recent` (PuzzleRating::Identity); of equally near ones, the first.
std::optional<Puzzle> DrawNearest(const std::vector<Puzzle>& pool, int target,
                                  const std::vector<std::string>& themes,
                                  const std::set<std::string>& recent);

}  // namespace chess
