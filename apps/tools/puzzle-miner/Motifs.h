#pragma once

#include <string>
#include <vector>

namespace miner {

// The motifs a line shows, found from its positions: "fork", "pin", "skewer",
// "discoveredAttack", "hangingPiece", "backRankMate", "mateIn2".."mateInN", "promotion",
// "sacrifice", "quietMove", "defensiveMove". `moves` starts with the opponent's move; `mate`
// says whether the line ends in mate.
std::vector<std::string> FindMotifs(const std::string& fen, const std::vector<std::string>& moves,
                                    bool mate);

// Whether a theme names a motif (the spread keeps each to at most a third of a batch).
bool IsMotif(const std::string& theme);

}  // namespace miner
