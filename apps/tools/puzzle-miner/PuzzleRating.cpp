#include "PuzzleRating.h"

#include <cmath>

namespace miner {

namespace {

constexpr double MEDIUM_RATING = 1358;
constexpr int MEDIUM_SEEDS = 4;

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

double NodeBudgetRating(double nodes) { return 428.0 + 104.2 * std::log2(nodes); }

int RatingFromAttempts(const std::vector<Attempt>& attempts) {
    // The log-likelihood is concave in the rating, so a scan on a 5-point grid finds its top.
    double bestValue = -1e300;
    int best = 1500;
    for (int r = 0; r <= 4000; r += 5) {
        double value = -0.5 * std::pow((r - 1500.0) / 500.0, 2);
        for (const Attempt& a : attempts) {
            const double solveChance = 1.0 / (1.0 + std::pow(10.0, (r - a.solverRating) / 400.0));
            value += std::log(a.solved ? solveChance : 1.0 - solveChance);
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
    for (int doubling = 5; doubling <= 20; ++doubling) {
        const double nodes = std::ldexp(1.0, doubling);
        attempts.push_back(
            {NodeBudgetRating(nodes), Solves(engine, solverFens, solverMoves,
                                             "go nodes " + std::to_string(std::int64_t(nodes)))});
    }
    engine.SetOption("Skill Level", "0");
    for (int seed = 1; seed <= MEDIUM_SEEDS; ++seed) {
        engine.SetOption("Random Seed", std::to_string(seed));
        attempts.push_back({MEDIUM_RATING, Solves(engine, solverFens, solverMoves, "go depth 0")});
    }
    engine.SetOption("Skill Level", "20");
    return attempts;
}

}  // namespace miner
