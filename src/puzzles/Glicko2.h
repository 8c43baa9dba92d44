#pragma once

#include <vector>

namespace chess {

// A Glicko-2 rating on the usual scale: a new player is 1500 with a deviation of 350.
struct Glicko2Rating {
    double rating = 1500.0;
    double deviation = 350.0;
    double volatility = 0.06;
};

// One game of a rating period: the opponent's rating and deviation, and the score (1 a win,
// 0 a loss).
struct Glicko2Game {
    double opponentRating = 1500.0;
    double opponentDeviation = 350.0;
    double score = 0.0;
};

// The rating after a period of games (Glickman's Glicko-2, with the system constant tau); with
// no games only the deviation grows.
Glicko2Rating Glicko2Update(const Glicko2Rating& player, const std::vector<Glicko2Game>& games,
                            double tau = 0.5);

}  // namespace chess
