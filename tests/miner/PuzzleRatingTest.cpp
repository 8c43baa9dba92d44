#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "PuzzleRating.h"
#include "ScriptedEngine.h"

namespace miner {
namespace {

std::vector<Attempt> Ladder(int firstSolvingDoubling, bool mediumSolves) {
    std::vector<Attempt> attempts;
    for (int d = 5; d <= 20; ++d)
        attempts.push_back({NodeBudgetRating(std::ldexp(1.0, d)), d >= firstSolvingDoubling});
    for (int seed = 0; seed < 4; ++seed) attempts.push_back({1358, mediumSolves});
    return attempts;
}

TEST(PuzzleRatingTest, RisesWithTheBudgetTheLineNeedsAndSpansTheScale) {
    int previous = RatingFromAttempts(Ladder(5, true));
    EXPECT_LT(previous, 800) << "solved by every player";
    for (int d = 6; d <= 21; ++d) {
        const int rating = RatingFromAttempts(Ladder(d, false));
        EXPECT_GT(rating, previous) << "first solved at 2^" << d << " nodes";
        previous = rating;
    }
    EXPECT_GT(previous, 2400) << "solved by no player";
}

// The budget line must stay within the margins of the levels it was drawn through.
TEST(PuzzleRatingTest, NodeBudgetsAgreeWithTheMeasuredLevels) {
    std::ifstream in(std::string(CHESS_DATA_DIR) + "/LevelEstimates.csv");
    std::map<int, std::pair<int, int>> levels;
    std::string line;
    while (std::getline(in, line)) {
        int code = 0, estimate = 0, margin = 0;
        char comma = 0;
        std::istringstream fields(line);
        if (fields >> code >> comma >> estimate >> comma >> margin)
            levels[code] = {estimate, margin};
    }
    const std::pair<int, double> nodesByLevel[] = {{2, 517}, {3, 14800}, {4, 66500}};
    for (const auto& [code, nodes] : nodesByLevel)
        ASSERT_TRUE(levels.count(code)) << "level " << code;
    for (const auto& [code, nodes] : nodesByLevel)
        EXPECT_NEAR(NodeBudgetRating(nodes), levels[code].first, levels[code].second)
            << "level " << code;
}

// Every attempt starts from a cleared hash: a deep search before would otherwise hand the
// small budgets the answer.
TEST(PuzzleRatingTest, AttemptsTheWholeLineFromAClearedHashAtEachBudget) {
    testing::ScriptedEngine engine;
    const std::vector<std::string> fens = {"6k1/8/8/8/8/8/5PPP/R5K1 w - - 0 30",
                                           "7k/8/8/8/8/8/5PPP/R5K1 w - - 0 31"};
    for (const std::string& fen : fens) {
        engine.Set(fen, {{"h2h3", 0, 0}});
        for (int d = 12; d <= 20; ++d)
            engine.Set(fen, {{"a1a8", 0, 1}},
                       "go nodes " + std::to_string(std::int64_t(std::ldexp(1.0, d))));
    }
    const auto attempts = AttemptLine(engine, fens, {"a1a8", "a1a8"});
    ASSERT_EQ(attempts.size(), 20u);
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(attempts[i].solved, i + 5 >= 12) << i;
    EXPECT_EQ(engine.newGames, engine.searches);
    const int rating = RatingFromAttempts(attempts);
    EXPECT_NEAR(rating, NodeBudgetRating(4096), 120);
    EXPECT_EQ(engine.options.back(), "Skill Level=20");  // full strength again afterwards
}

}  // namespace
}  // namespace miner
