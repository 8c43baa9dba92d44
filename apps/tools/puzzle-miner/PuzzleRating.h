#pragma once

#include <string>
#include <vector>

#include "UciAnalyser.h"

namespace miner {

// One attempt at a whole line by an engine player of known rating.
struct Attempt {
    double solverRating;
    bool solved;
    double weight = 1.0;  // how many players the attempt counts as
};

// The rating of the native engine at full strength searching to a fixed depth (hash cleared),
// on the reference's scale: depths 1, 2, 3, 4 and 6 measured against the reference (100 games
// each), 8 and 12 our Hard and Master levels (skill 19 at those depths); depths between are
// interpolated and deeper ones go on by the last step.
double DepthRating(int depth);
inline constexpr int DEEPEST_PLAYER = 16;
// Medium, the native engine with its deliberate errors, tried with sixteen seeds. The seeds share
// its errors (a line one of them misses they mostly all miss), so together they count as four
// players, not sixteen: counted in full, they split the lines into two heaps, those Medium
// solves and those it never does.
inline constexpr double MEDIUM_RATING = 1358;
inline constexpr int MEDIUM_SEEDS = 16;
inline constexpr double MEDIUM_PLAYERS = 4;

// The puzzle's rating as a rating system would set it from these attempts, each a game the
// puzzle wins when the line is not solved: the most likely rating under the Elo expectation,
// starting from 1500 with a deviation of 500, rounded to 5 points.
int RatingFromAttempts(const std::vector<Attempt>& attempts);

// Lets engine players of known rating try the line: the engine at full strength at every depth
// from 1 to DEEPEST_PLAYER (the hash cleared before each move, so that nothing carries over),
// and our Medium level with MEDIUM_SEEDS seeds. A line counts as solved only when every solver
// move is played.
std::vector<Attempt> AttemptLine(Analyser& engine, const std::vector<std::string>& solverFens,
                                 const std::vector<std::string>& solverMoves);

// The line's rating from these attempts, the line written as in a batch file (the position
// before the opponent's move, then the moves).
int RateLine(Analyser& engine, const std::string& fen, const std::vector<std::string>& moves);

}  // namespace miner
