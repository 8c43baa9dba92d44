#pragma once

#include <string>
#include <vector>

#include "UciAnalyser.h"

namespace miner {

// One attempt at a whole line by an engine player of known rating.
struct Attempt {
    double solverRating;
    bool solved;
};

// The rating of the engine at full strength searching `nodes` nodes a move: a line through our
// three native levels on the reference scale, each placed at the geometric mean of its nodes
// per move on puzzle positions (Medium 1358 at 517 nodes, with its deliberate errors; Hard 1900
// at 14,800; Master 2078 at 66,500): 104 points per doubling.
double NodeBudgetRating(double nodes);

// The puzzle's rating as a rating system would set it from these attempts, each a game the
// puzzle wins when the line is not solved: the most likely rating under the Elo expectation,
// starting from 1500 with a deviation of 500, rounded to 5 points.
int RatingFromAttempts(const std::vector<Attempt>& attempts);

// Lets engine players of known rating try the line: the engine at full strength with every
// budget from 32 to 2^20 nodes a move (the hash cleared before each move, so that nothing
// carries over), and our Medium level with four seeds. A line counts as solved only when every
// solver move is played.
std::vector<Attempt> AttemptLine(Analyser& engine, const std::vector<std::string>& solverFens,
                                 const std::vector<std::string>& solverMoves);

}  // namespace miner
