#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "rules/Position.h"

namespace miner {

// Real opening lines to start self-play from: each game of the shipped opening games (one game
// a line, standard algebraic moves, as the opening book is built from) up to its first
// `MAX_PLIES` plies.
class OpeningStarts {
public:
    static constexpr int MIN_PLIES = 8;
    static constexpr int MAX_PLIES = 16;

    // Reads the games file; false (with a message) when it holds no usable line.
    bool Load(const std::string& path, std::string& error);
    // A position `MIN_PLIES` to `MAX_PLIES` plies into a game chosen at random, and its ply.
    chess::Position Pick(std::mt19937_64& rng, int& ply) const;
    size_t size() const { return lines.size(); }

    std::vector<std::vector<std::uint16_t>> lines;
};

}  // namespace miner
