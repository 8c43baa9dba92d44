#include <gtest/gtest.h>

#include "TestSupport.h"
#include "rules/GameAnalysis.h"

namespace chess {
namespace {

constexpr std::int32_t MATE = PositionEvaluation::MATE_SCORE;

TEST(GameAnalysis, WinningChanceAndAccuracyFollowTheirFormulas) {
    EXPECT_DOUBLE_EQ(WinningChance(0), 50.0);
    EXPECT_NEAR(WinningChance(100), 59.10, 0.01);
    EXPECT_NEAR(WinningChance(-300), 100.0 - WinningChance(300), 1e-9);
    EXPECT_DOUBLE_EQ(WinningChance(MATE - 3), 100.0);
    EXPECT_DOUBLE_EQ(WinningChance(-MATE), 0.0);
    EXPECT_NEAR(MoveAccuracy(0.0), 99.9999, 1e-4);
    EXPECT_NEAR(MoveAccuracy(10.0), 63.58, 0.01);
    EXPECT_DOUBLE_EQ(MoveAccuracy(100.0), 0.0);  // clamped
    EXPECT_EQ((PositionEvaluation{MATE - 3, 0}).MateInMoves(), 2);
    EXPECT_EQ((PositionEvaluation{-MATE + 1, 0}).MateInMoves(), -1);
    EXPECT_EQ((PositionEvaluation{-MATE, 0}).MateInMoves(), 0);
    EXPECT_FALSE((PositionEvaluation{900, 0}).IsMate());
}

TEST(GameAnalysis, MovesAreClassedByTheWinningChanceTheyLose) {
    const Position start;
    const std::uint16_t e4 = test::FindMove(start, "e2e4");
    const std::uint16_t d4 = test::FindMove(start, "d2d4");
    // Each row: White's move from an even score to the score after it. A loss of exactly the
    // threshold is in the worse class.
    struct Row {
        std::int32_t after;
        MoveClass expected;
    };
    auto scoreFor = [](double loss) {
        // The score (White's view) at which White's winning chance is 50 - loss.
        double lo = -3000, hi = 0;
        for (int i = 0; i < 200; ++i) {
            const double mid = (lo + hi) / 2;
            (WinningChance(static_cast<std::int32_t>(mid)) < 50.0 - loss ? lo : hi) = mid;
        }
        return static_cast<std::int32_t>(lo);  // one centipawn further down: loss >= threshold
    };
    for (const Row row :
         {Row{0, MoveClass::Good}, Row{scoreFor(9.9) + 2, MoveClass::Good},
          Row{scoreFor(10), MoveClass::Inaccuracy}, Row{scoreFor(20), MoveClass::Mistake},
          Row{scoreFor(30), MoveClass::Blunder}, Row{-MATE + 5, MoveClass::Blunder},
          Row{400, MoveClass::Good}}) {
        const std::vector<std::uint16_t> moves = {e4};
        const std::vector<PositionEvaluation> evals = {{0, d4}, {row.after, 0}};
        const auto a = AssessMoves(moves, evals);
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(a[0].moveClass, row.expected) << row.after;
        EXPECT_EQ(a[0].betterMove, d4);
    }
    // The engine's own move is best and loses nothing, whatever the scores say.
    const std::vector<std::uint16_t> moves = {e4};
    const std::vector<PositionEvaluation> evals = {{50, e4}, {-200, 0}};
    const auto best = AssessMoves(moves, evals);
    EXPECT_EQ(best[0].moveClass, MoveClass::Best);
    EXPECT_EQ(best[0].loss, 0.0);
    EXPECT_EQ(best[0].betterMove, 0);
}

TEST(GameAnalysis, BlackLossIsSeenFromBlackAndAccuracyIsPerSide) {
    const Position start;
    const std::uint16_t e4 = test::FindMove(start, "e2e4");
    Position after = start;
    after.MakeMove(e4);
    const std::uint16_t e5 = test::FindMove(after, "e7e5");
    const std::uint16_t a5 = test::FindMove(after, "a7a5");
    const std::vector<std::uint16_t> moves = {e4, a5};
    // White plays the engine's move; Black's reply lets White's score rise from 30 to 900.
    const std::vector<PositionEvaluation> evals = {{30, e4}, {30, e5}, {900, 0}};
    const auto a = AssessMoves(moves, evals);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[1].moveClass, MoveClass::Blunder);
    EXPECT_NEAR(a[1].loss, WinningChance(-30) - WinningChance(-900), 1e-9);
    EXPECT_EQ(a[1].betterMove, e5);
    const SideAccuracy accuracy = GameAccuracy(a);
    EXPECT_NEAR(accuracy.white, MoveAccuracy(0), 1e-9);
    EXPECT_NEAR(accuracy.black, MoveAccuracy(a[1].loss), 1e-9);
    EXPECT_EQ(GameAccuracy({}).white, 0.0);
}

}  // namespace
}  // namespace chess
