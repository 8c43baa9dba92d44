#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestSupport.h"
#include "rules/GameAnalysis.h"

namespace chess {
namespace {

constexpr std::int32_t MATE = PositionEvaluation::MATE_SCORE;

// The moves of a game given in coordinates, from the initial position.
std::vector<std::uint16_t> Play(const std::vector<const char*>& coordinates) {
    Position position;
    std::vector<std::uint16_t> moves;
    for (const char* text : coordinates) {
        moves.push_back(test::FindMove(position, text));
        position.MakeMove(moves.back());
    }
    return moves;
}

// White's scores, one per position, with no engine moves.
std::vector<PositionEvaluation> Scores(const std::vector<std::int32_t>& scores) {
    std::vector<PositionEvaluation> out;
    for (const std::int32_t s : scores) out.push_back({s, 0});
    return out;
}

// Knights out and back: the moves of any game of `plies` plies (up to 40) that neither captures
// nor repeats a position three times before its end.
std::vector<std::uint16_t> QuietMoves(std::size_t plies) {
    static const std::vector<const char*> walk = {
        "g1f3", "g8f6", "b1c3", "b8c6", "e2e3", "e7e6", "f1e2", "f8e7", "e1g1", "e8g8",
        "d2d3", "d7d6", "c1d2", "c8d7", "a2a3", "a7a6", "h2h3", "h7h6", "a1b1", "a8b8",
        "b1a1", "b8a8", "f1e1", "f8e8", "e1f1", "e8f8", "b2b3", "b7b6", "g2g3", "g7g6",
        "g1g2", "g8g7", "g2h2", "g7h7", "d1c1", "d8c8", "c1d1", "c8d8", "f3g5", "f6g4"};
    return Play(std::vector<const char*>(walk.begin(), walk.begin() + plies));
}

TEST(GameAnalysis, WinningChanceIsCappedAndMatesCountAsTheCap) {
    // Hand-computed: 50 + 50 * (2 / (1 + e^(-0.00368208 cp)) - 1).
    EXPECT_DOUBLE_EQ(WinningChance(0), 50.0);
    EXPECT_NEAR(WinningChance(100), 59.1026, 1e-4);
    EXPECT_NEAR(WinningChance(-300), 24.8874, 1e-4);
    EXPECT_NEAR(WinningChance(1000), 97.5447, 1e-4);
    EXPECT_DOUBLE_EQ(WinningChance(4000), WinningChance(1000));
    EXPECT_DOUBLE_EQ(WinningChance(MATE - 3), WinningChance(1000));
    EXPECT_DOUBLE_EQ(WinningChance(-MATE), WinningChance(-1000));
    EXPECT_EQ((PositionEvaluation{MATE - 3, 0}).MateInMoves(), 2);
    EXPECT_EQ((PositionEvaluation{-MATE + 1, 0}).MateInMoves(), -1);
    EXPECT_EQ((PositionEvaluation{-MATE, 0}).MateInMoves(), 0);
}

TEST(GameAnalysis, MovesAreClassedByChanceLostAndMatesOnTheirOwn) {
    struct Row {
        const char* name;
        std::int32_t before;  // the mover's view
        std::int32_t after;
        MoveClass expected;
    };
    const Row rows[] = {
        // From an even game: W drops to 45.05 / 44.95, 40.01 / 39.92, 35.01 / 34.93.
        {"loses 4.95", 0, -54, MoveClass::Good},
        {"loses 5.05", 0, -55, MoveClass::Inaccuracy},
        {"loses 9.99", 0, -110, MoveClass::Inaccuracy},
        {"loses 10.08", 0, -111, MoveClass::Mistake},
        {"loses 14.99", 0, -168, MoveClass::Mistake},
        {"loses 15.07", 0, -169, MoveClass::Blunder},
        {"gains", -200, 300, MoveClass::Good},
        // Capped at 1000 cp: what is far beyond it loses nothing, what falls from it does.
        {"both beyond the cap", 3000, 1001, MoveClass::Good},
        {"lost and still lost", -1000, -5000, MoveClass::Good},
        {"from the cap to +300", 1000, 300, MoveClass::Blunder},
        {"from -300 to beyond the cap", -300, -2000, MoveClass::Blunder},
        // The opponent gets a forced mate it did not have.
        {"mate allowed from even", 0, -(MATE - 1), MoveClass::Blunder},
        {"mate allowed at -700", -700, -(MATE - 3), MoveClass::Blunder},
        {"mate allowed at -701", -701, -(MATE - 3), MoveClass::Mistake},
        {"mate allowed at -999", -999, -(MATE - 3), MoveClass::Mistake},
        {"mate allowed at -1000", -1000, -(MATE - 5), MoveClass::Inaccuracy},
        // The mover's own forced mate is lost.
        {"mate lost, +650 left", MATE - 1, 650, MoveClass::Blunder},
        {"mate lost, +700 left", MATE - 3, 700, MoveClass::Blunder},
        {"mate lost, +701 left", MATE - 3, 701, MoveClass::Mistake},
        {"mate lost, +999 left", MATE - 3, 999, MoveClass::Mistake},
        {"mate lost, +1000 left", MATE - 3, 1000, MoveClass::Inaccuracy},
        {"mate turned into being mated", MATE - 3, -(MATE - 2), MoveClass::Blunder},
        // No mark.
        {"slower mate", MATE - 1, MATE - 9, MoveClass::Good},
        {"mated sooner, already mated", -(MATE - 9), -(MATE - 1), MoveClass::Good},
        {"escapes a mate", -(MATE - 3), -400, MoveClass::Good},
        {"finds a mate", -50, MATE - 5, MoveClass::Good},
        {"mates", MATE - 1, MATE, MoveClass::Good},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ClassOfMove(row.before, row.after), row.expected) << row.name;
}

TEST(GameAnalysis, AMissedMateIsABlunderAndTheEngineMoveIsNeverMarked) {
    // 1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6: Qxf7# is on the board; White plays Qe2 and stays well up.
    const auto moves = Play({"e2e4", "e7e5", "f1c4", "b8c6", "d1h5", "g8f6", "h5e2"});
    Position beforeMate;
    for (std::size_t i = 0; i < 6; ++i) beforeMate.MakeMove(moves[i]);
    const std::uint16_t mate = test::FindMove(beforeMate, "h5f7");
    auto evaluations = Scores({30, 20, 40, 30, 60, 150, 650});
    evaluations[6] = {MATE - 1, mate};
    evaluations.push_back({650, 0});
    evaluations[0].bestMove = moves[0];  // the engine's own first move
    evaluations[0].score = 30;
    evaluations[1].score = 300;  // which its score after calls a big gain
    const GameJudgement judged = JudgeGame(moves, evaluations);
    ASSERT_EQ(judged.assessments.size(), 7u);
    EXPECT_EQ(judged.assessments[6].moveClass, MoveClass::Blunder);
    EXPECT_EQ(judged.assessments[6].betterMove, mate);
    EXPECT_EQ(judged.white.blunders, 1);
    EXPECT_EQ(judged.assessments[0].moveClass, MoveClass::Best);
    EXPECT_EQ(judged.assessments[0].betterMove, 0);
}

TEST(GameAnalysis, SideAccuracyMixesWeightedAndHarmonicMeans) {
    struct Row {
        const char* name;
        std::vector<std::int32_t> scores;  // White's view, the initial position first
        double white;
        double black;
    };
    // Expected values worked out by hand from the method (windows of 2 positions below 20
    // plies, 3 from 30): W, each move's accuracy, the weights, then both means.
    const Row rows[] = {
        // White: accuracies 61.90 (weight 5.47) and 30.01 (12); Black: 82.60 (2.26), 95.99
        // (0.57). Weighted 40.00 / harmonic 40.42 for White, 85.30 / 88.79 for Black.
        {"four plies", {20, -100, -50, -400, -380}, 40.209340, 87.046822},
        // White's second move drops from the cap to minus the cap: accuracy 0, harmonic 0;
        // weighted (100 * 12 + 0 * 12) / 24 = 50. Black never drops: 100.
        {"a move at 0", {20, 1500, 1200, -3000, -2500}, 25.0, 100.0},
        {"34 plies",
         {0,   121,  220,  280,  291, 255, 179, 82,  -15, -89, -124, -111,
          -49, 51,   172,  293,  390, 449, 458, 420, 343, 246, 150,  76,
          43,  -342, -278, -177, -56, 64,  161, 218, 225, 185, 107},
         79.990155,
         84.513824},
    };
    for (const Row& row : rows) {
        const auto moves = QuietMoves(row.scores.size() - 1);
        const GameJudgement judged = JudgeGame(moves, Scores(row.scores));
        EXPECT_NEAR(judged.white.accuracy, row.white, 1e-4) << row.name;
        EXPECT_NEAR(judged.black.accuracy, row.black, 1e-4) << row.name;
    }
    // Single moves: 100 without a drop (even past the bonus), else the formula plus one point.
    EXPECT_DOUBLE_EQ(MoveAccuracy(50.0, 50.0), 100.0);
    EXPECT_DOUBLE_EQ(MoveAccuracy(50.0, 49.99), 100.0);
    EXPECT_NEAR(MoveAccuracy(51.84, 40.90), 103.1668 * std::exp(-0.04354 * 10.94) - 2.1669, 1e-9);
    EXPECT_DOUBLE_EQ(MoveAccuracy(97.0, 2.0), 0.0);
    const GameJudgement none = JudgeGame({}, Scores({20}));
    EXPECT_EQ(none.white.accuracy, 0.0);
    EXPECT_TRUE(none.assessments.empty());
}

TEST(GameAnalysis, AFinalPositionDrawnByTheRulesCountsAsEven) {
    // Knights out and back twice: the initial position stands for the third time.
    const auto repeated = Play({"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"});
    ASSERT_TRUE(FinalPositionDrawnByRules(repeated));
    EXPECT_FALSE(FinalPositionDrawnByRules(std::span(repeated).first(7)));
    // The engine's +600 stored for the drawn end would make Black's repeating move a blunder;
    // the rules make the end even, and the move gains.
    const auto evaluations = Scores({20, 20, 20, 20, 20, 20, 20, 20, 600});
    const GameJudgement judged = JudgeGame(repeated, evaluations);
    EXPECT_DOUBLE_EQ(judged.whiteChances.back(), 50.0);
    ASSERT_EQ(judged.assessments.size(), 8u);
    EXPECT_EQ(judged.assessments[7].moveClass, MoveClass::Good);
    EXPECT_EQ(judged.black.blunders, 0);
    // A game stopped a move earlier does not end drawn: its last score is the engine's.
    const GameJudgement early =
        JudgeGame(std::span(repeated).first(7), Scores({20, 20, 20, 20, 20, 20, 20, 600}));
    EXPECT_DOUBLE_EQ(early.whiteChances.back(), WinningChance(600));
}

}  // namespace
}  // namespace chess
