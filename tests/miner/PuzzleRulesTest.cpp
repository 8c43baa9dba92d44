#include <gtest/gtest.h>

#include "LineMiner.h"
#include "PuzzleRules.h"
#include "rules/FEN.h"
#include "rules/Position.h"

namespace miner {
namespace {

chess::Position At(const std::string& fen) {
    chess::Position p;
    p.LoadFEN(chess::FEN(fen));
    return p;
}

TEST(OnlyMoveTest, UsesTheGeneratorsThresholds) {
    struct Case {
        Line best;
        std::optional<Line> second;
        bool only;
    };
    const Case cases[] = {
        {{"a", 0, 1}, Line{"b", 0, 1}, true},    // any mate in one
        {{"a", 0, 2}, Line{"b", 499, 0}, true},  // mate in 2: the other below +500
        {{"a", 0, 2}, Line{"b", 500, 0}, false},
        {{"a", 0, 2}, Line{"b", 0, 3}, false},   // a longer mate is still a mate
        {{"a", 0, 3}, Line{"b", 299, 0}, true},  // mate in 3 or more: below +300
        {{"a", 0, 3}, Line{"b", 300, 0}, false},
        {{"a", 0, 6}, Line{"b", 299, 0}, true},
        {{"a", 0, 6}, Line{"b", 300, 0}, false},
        {{"a", 600, 0}, Line{"b", 218, 0}, true},  // wc 0.802 against 0.381: a gap of 0.42
        {{"a", 600, 0}, Line{"b", 221, 0}, false},
        {{"a", 600, 0}, std::nullopt, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOnlyMove(c.best, c.second), c.only)
            << c.best.cp << "/" << c.best.mate << " against "
            << (c.second ? std::to_string(c.second->cp) + "/" + std::to_string(c.second->mate)
                         : "none");
}

// A mate is no only move when the other move grabs material and keeps the win.
TEST(OnlyMoveTest, AMateWithAWinningCaptureBesideItIsNoOnlyMove) {
    struct Case {
        int other;
        bool takes;
        bool only;
    };
    const Case cases[] = {
        {250, true, false},
        {250, false, true},
        {150, true, true},
        {450, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOnlyMove({"a", 0, 2}, Line{"b", c.other, 0}, GENERATOR_RULE, c.takes), c.only)
            << c.other << (c.takes ? " taking" : "");
    // On our engine's scale +250 is +362 for the reference, +150 is +218.
    EXPECT_FALSE(IsOnlyMove({"a", 0, 2}, Line{"b", 150, 0}, ENGINE_RULE, true));
}

// The last look keeps a margin on every threshold.
TEST(OnlyMoveTest, TheLastLookKeepsAMargin) {
    struct Case {
        Line best, other;
        bool engineRule, lastLook;
    };
    const Case cases[] = {
        {{"a", 800, 0}, {"b", 120, 0}, true, false},  // gaps 0.46 and 0.56 on its scale
        {{"a", 800, 0}, {"b", 80, 0}, true, true},
        {{"a", 0, 2}, {"b", 250, 0}, true, false},  // +362 for the reference: below 500, not 300
        {{"a", 0, 3}, {"b", 160, 0}, true, false},  // +232: below 300, not 200
        {{"a", 0, 3}, {"b", 130, 0}, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOnlyMove(c.best, c.other, ENGINE_RULE), c.engineRule) << c.other.cp;
        EXPECT_EQ(IsOnlyMove(c.best, c.other, CLEAN_LOOK_RULE), c.lastLook) << c.other.cp;
    }
}

// Our engine's scores are judged on the reference's scale: the best towards 0, the other up.
TEST(OnlyMoveTest, JudgesOurEnginesScoresOnTheReferencesScale) {
    EXPECT_TRUE(IsOnlyMove({"a", 721, 0}, Line{"b", 218, 0}));
    EXPECT_FALSE(IsOnlyMoveForEngine({"a", 721, 0}, Line{"b", 218, 0}));
    EXPECT_TRUE(IsOnlyMoveForEngine({"a", 900, 0}, Line{"b", 100, 0}));
    EXPECT_FALSE(IsOnlyMoveForEngine({"a", 0, 2}, Line{"b", 400, 0}));  // 580 for the reference
    EXPECT_TRUE(IsOnlyMoveForEngine({"a", 0, 2}, Line{"b", 300, 0}));
    EXPECT_EQ(AsAlternative({"b", -290, 0}).cp, -200);  // a losing alternative moves up too
}

TEST(PhaseTest, CountsPiecesForTheEndgameAndMovesForTheOpening) {
    struct Case {
        const char* fen;
        const char* phase;
    };
    const Case cases[] = {
        {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 12", "opening"},
        {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 16", "middlegame"},
        // Six pieces in all: an endgame whatever the move number, pawns or not.
        {"r2q2k1/pp3ppp/2n5/8/8/2N5/PP3PPP/R2Q2K1 w - - 0 12", "endgame"},
        // Seven, late in the game: still a middlegame (it was an endgame by pawn units before).
        {"r2q2k1/pp3ppp/2n5/8/8/2NB4/PP3PPP/R2Q2K1 w - - 0 40", "middlegame"},
    };
    for (const Case& c : cases) EXPECT_EQ(PhaseOf(At(c.fen)), c.phase) << c.fen;
}

TEST(MatingMovesTest, CountsEveryMoveThatMates) {
    EXPECT_EQ(MatingMoves(At("6k1/5ppp/8/8/8/8/5PPP/R3R1K1 w - - 0 30")), 2);  // Ra8#, Re8#
    EXPECT_EQ(MatingMoves(At("6k1/5ppp/8/8/8/8/5PPP/4R1K1 w - - 0 30")), 1);
    EXPECT_EQ(MatingMoves(At("6k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 30")), 0);
}

// White (the solver) before Black's move; Black's move either takes a white knight (leaving
// White down in material) or is a quiet king move.
TEST(StartTest, NeedsAnEvenStartAndARealSwing) {
    const chess::Position before = At("r3k3/8/8/8/3n4/8/2N5/4K2R b K - 0 30");
    const std::uint16_t takes = FindLegalMove(before, "d4c2");
    const std::uint16_t quiet = FindLegalMove(before, "e8d8");
    struct Case {
        const char* name;
        std::uint16_t move;
        Line solverBefore, solverAfter;
        bool holds;
    };
    const Case cases[] = {
        {"a swing to +350 with White down in material", takes, {"", 0, 0}, {"", 350, 0}, true},
        {"the same swing with material level is noise", quiet, {"", 0, 0}, {"", 350, 0}, false},
        {"+450 counts without material", quiet, {"", 0, 0}, {"", 450, 0}, true},
        {"a rise of less than 0.5", quiet, {"", 200, 0}, {"", 450, 0}, false},
        {"already winning before", quiet, {"", 401, 0}, {"", 2000, 0}, false},
        {"a mate in 3", quiet, {"", 0, 0}, {"", 0, 3}, true},
        {"a mate in one is too easy", quiet, {"", 0, 0}, {"", 0, 1}, false},
        {"a mate in 16 is too far", quiet, {"", 0, 0}, {"", 0, 16}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartHolds(before, c.move, c.solverBefore, c.solverAfter), c.holds) << c.name;
    // White a rook up before Black's move: not a start, whatever comes.
    const chess::Position up = At("4k3/8/8/8/8/8/2N5/4K2R b K - 0 30");
    EXPECT_FALSE(StartHolds(up, FindLegalMove(up, "e8d8"), {"", 0, 0}, {"", 0, 3}));
}

}  // namespace
}  // namespace miner
