#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "UciAnalyser.h"

namespace chess {
class Position;
}

namespace miner {

// Search budgets, in nodes of a single-threaded search.
struct Budgets {
    std::int64_t scan = 20000;       // every self-play position, three lines
    std::int64_t verify = 700000;    // each solver move of a candidate, two lines
    std::int64_t reply = 250000;     // each opponent reply
    std::int64_t confirm = 1500000;  // the second, longer look at each solver move
};

struct MinedPuzzle {
    std::string fen;  // before the opponent's first move
    std::vector<std::string> moves;
    int rating = 0;
    std::vector<std::string> themes;
    bool mate = false;
    std::string phase;
};

// What the spread of a batch needs of a puzzle written earlier: its line and its themes.
MinedPuzzle SpreadEntry(const std::vector<std::string>& moves,
                        const std::vector<std::string>& themes);

// What the self-play analysis knew of two consecutive positions: the one before the opponent's
// move (`before`, opponent to move) and the one after it (solver to move).
struct Candidate {
    std::string fenBefore;
    std::string opponentMove;
    std::vector<Line> before;
    std::vector<Line> after;
    int ply = 0;
};

// Cheap test on the self-play analysis: could the opponent's move have set a puzzle?
bool LooksLikePuzzle(const chess::Position& beforeMove, const Candidate& candidate);
// "opening", "middlegame" or "endgame": where in a game the position at this ply stands.
std::string PhaseOf(const std::string& fen, int ply);
// Deep test: builds the line, checks every solver move is the only good one, confirms it at a
// longer budget and rates it. Nothing when the candidate does not hold.
std::optional<MinedPuzzle> MineLine(UciAnalyser& engine, const Budgets& budgets,
                                    const Candidate& candidate);

// The legal move written as coordinate text, or 0.
std::uint16_t FindLegalMove(const chess::Position& position, const std::string& text);

}  // namespace miner
