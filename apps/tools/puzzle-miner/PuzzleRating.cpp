/*
 * Rates a puzzle line by letting engine players of known strength try it and then finding the
 * rating that best explains who solved it. RateLine takes the solver's positions and moves out of
 * the line, AttemptLine turns engine runs into weighted attempts, and RatingFromAttempts fits one
 * number to them. The engine is shared and its options last from one search to the next, so the
 * order of the runs matters.
 */
#include "PuzzleRating.h"

#include <cmath>
#include <iterator>

#include "LineMiner.h"

namespace miner {

namespace {

struct MeasuredDepth {
    int depth;
    double rating;
};
// The measurement of 2027-01-03 (README "Rating the puzzles") and data/LevelEstimates.csv.
constexpr MeasuredDepth MEASURED_DEPTHS[] = {{1, 1489}, {2, 1511}, {3, 1565}, {4, 1663},
                                             {6, 1758}, {8, 1900}, {12, 2078}};

// Stops at the first wrong move. `fens` and `moves` run in parallel, so `moves` must be at least
// as long.
bool Solves(Analyser& engine, const std::vector<std::string>& fens,
            const std::vector<std::string>& moves, const std::string& go) {
    for (size_t i = 0; i < fens.size(); ++i) {
        engine.NewGame();
        const auto lines = engine.Analyse(fens[i], 1, go);
        if (lines.empty() || lines[0].move != moves[i]) return false;
    }
    return true;
}

}  // namespace

double DepthRating(int depth) {
    constexpr size_t n = std::size(MEASURED_DEPTHS);
    if (depth <= MEASURED_DEPTHS[0].depth) return MEASURED_DEPTHS[0].rating;
    for (size_t i = 1; i < n; ++i) {
        const MeasuredDepth& lo = MEASURED_DEPTHS[i - 1];
        const MeasuredDepth& hi = MEASURED_DEPTHS[i];
        // Depth 5 falls between 4 and 6: 1663 + 95 * 1 / 2 = 1710.5.
        if (depth <= hi.depth)
            return lo.rating + (hi.rating - lo.rating) * (depth - lo.depth) / (hi.depth - lo.depth);
    }
    // Past the table the last step goes on: 178 points over 4 plies, so depth 16 gets 2078 + 178 =
    // 2256.
    const MeasuredDepth& a = MEASURED_DEPTHS[n - 2];
    const MeasuredDepth& b = MEASURED_DEPTHS[n - 1];
    return b.rating + (b.rating - a.rating) * (depth - b.depth) / (b.depth - a.depth);
}

int RatingFromAttempts(const std::vector<Attempt>& attempts) {
    // The log-likelihood is concave in the rating, so a scan on a 5-point grid finds its top.
    double bestValue = -1e300;
    int best = 1500;
    for (int r = 0; r <= 4000; r += 5) {
        // This prior keeps the fit off the ends of the scan: with every attempt solved, the
        // likelihood alone would pick 0.
        double value = -0.5 * std::pow((r - 1500.0) / 500.0, 2);
        for (const Attempt& a : attempts) {
            // A puzzle 400 points above the solver is solved with a chance of 1/11.
            const double solveChance = 1.0 / (1.0 + std::pow(10.0, (r - a.solverRating) / 400.0));
            value += a.weight * std::log(a.solved ? solveChance : 1.0 - solveChance);
        }
        if (value > bestValue) {
            bestValue = value;
            best = r;
        }
    }
    return best;
}

std::vector<Attempt> AttemptLine(Analyser& engine, const std::vector<std::string>& solverFens,
                                 const std::vector<std::string>& solverMoves) {
    std::vector<Attempt> attempts;
    for (int depth = 1; depth <= DEEPEST_PLAYER; ++depth)
        attempts.push_back({DepthRating(depth), Solves(engine, solverFens, solverMoves,
                                                       "go depth " + std::to_string(depth))});
    engine.SetOption("Skill Level", "0");
    // Each seed weighs 4 / 16 = 0.25 of a player.
    for (int seed = 1; seed <= MEDIUM_SEEDS; ++seed) {
        engine.SetOption("Random Seed", std::to_string(seed));
        attempts.push_back({MEDIUM_RATING, Solves(engine, solverFens, solverMoves, "go depth 0"),
                            MEDIUM_PLAYERS / MEDIUM_SEEDS});
    }
    // Back to full strength, or the depth runs of the next line would be played at level 0.
    engine.SetOption("Skill Level", "20");
    return attempts;
}

int RateLine(Analyser& engine, const std::string& fen, const std::vector<std::string>& moves) {
    const SolverMoves solver = SolverMovesOf(fen, moves);
    return RatingFromAttempts(AttemptLine(engine, solver.fens, solver.moves));
}

}  // namespace miner
