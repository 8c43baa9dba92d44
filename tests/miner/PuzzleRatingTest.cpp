#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "PuzzleRating.h"
#include "ScriptedEngine.h"

namespace miner {
namespace {

std::vector<Attempt> Ladder(int firstSolvingDepth, int mediumSolves) {
    std::vector<Attempt> attempts;
    for (int d = 1; d <= DEEPEST_PLAYER; ++d)
        attempts.push_back({DepthRating(d), d >= firstSolvingDepth});
    for (int seed = 0; seed < MEDIUM_SEEDS; ++seed)
        attempts.push_back({MEDIUM_RATING, seed < mediumSolves, MEDIUM_PLAYERS / MEDIUM_SEEDS});
    return attempts;
}

TEST(PuzzleRatingTest, RisesWithTheDepthTheLineNeedsAndSpansTheScale) {
    int previous = RatingFromAttempts(Ladder(1, MEDIUM_SEEDS));
    EXPECT_LT(previous, 1000) << "solved by every player";
    for (int solves = MEDIUM_SEEDS - 1; solves >= 0; --solves) {
        const int rating = RatingFromAttempts(Ladder(1, solves));
        EXPECT_GE(rating, previous) << "Medium solves " << solves;
        previous = rating;
    }
    // Medium's seeds count as four players: missing it everywhere moves a line up, but not
    // past the lines that the shallowest depths miss.
    EXPECT_LT(previous, RatingFromAttempts(Ladder(3, 0)));
    for (int d = 2; d <= DEEPEST_PLAYER + 1; ++d) {
        const int rating = RatingFromAttempts(Ladder(d, 0));
        EXPECT_GT(rating, previous) << "first solved at depth " << d;
        previous = rating;
    }
    EXPECT_GT(previous, 2400) << "solved by no player";
}

// Depths 8 and 12 are our Hard and Master levels; the ladder must keep to their measurement.
TEST(PuzzleRatingTest, TheDepthLadderAgreesWithTheMeasuredLevels) {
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
    ASSERT_TRUE(levels.count(2) && levels.count(3) && levels.count(4));
    EXPECT_NEAR(MEDIUM_RATING, levels[2].first, levels[2].second);
    EXPECT_NEAR(DepthRating(8), levels[3].first, levels[3].second);
    EXPECT_NEAR(DepthRating(12), levels[4].first, levels[4].second);
    for (int d = 2; d <= DEEPEST_PLAYER; ++d) EXPECT_GE(DepthRating(d), DepthRating(d - 1)) << d;
}

// Every attempt starts from a cleared hash: a deep search before would otherwise hand the
// shallow players the answer.
TEST(PuzzleRatingTest, AttemptsTheWholeLineFromAClearedHashAtEachDepth) {
    testing::ScriptedEngine engine;
    const std::vector<std::string> fens = {"6k1/8/8/8/8/8/5PPP/R5K1 w - - 0 30",
                                           "7k/8/8/8/8/8/5PPP/R5K1 w - - 0 31"};
    for (const std::string& fen : fens) {
        engine.Set(fen, {{"h2h3", 0, 0}});
        for (int d = 5; d <= DEEPEST_PLAYER; ++d)
            engine.Set(fen, {{"a1a8", 0, 1}}, "go depth " + std::to_string(d));
    }
    const auto attempts = AttemptLine(engine, fens, {"a1a8", "a1a8"});
    ASSERT_EQ(attempts.size(), size_t(DEEPEST_PLAYER + MEDIUM_SEEDS));
    for (int d = 1; d <= DEEPEST_PLAYER; ++d)
        EXPECT_EQ(attempts[size_t(d - 1)].solved, d >= 5) << d;
    EXPECT_EQ(engine.newGames, engine.searches);
    // Depth 5 and deeper solve, Medium (the table's default answer) never does.
    EXPECT_EQ(RatingFromAttempts(attempts), RatingFromAttempts(Ladder(5, 0)));
    EXPECT_EQ(engine.options.back(), "Skill Level=20");  // full strength again afterwards
}

}  // namespace
}  // namespace miner
