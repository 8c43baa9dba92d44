/*
 * Checks which candidate lines the miner keeps as puzzles, with scripted answers in place of a
 * real engine. ForkLine and MateLine play out one line each and store an answer for every position
 * on it, found through After. A test then changes single answers or the start position and calls
 * Mine, which hands the candidate to MineLine. The last test asks IsOnlyMoveAt directly. Scores
 * are given for the side to move, so the same advantage changes its sign from one move to the
 * next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LineMiner.h"
#include "ScriptedEngine.h"
#include "rules/FEN.h"
#include "rules/Position.h"

namespace miner {
namespace {

using testing::ScriptedEngine;

// The values differ from each other, so the command "go nodes N" tells which look is asking. An
// answer set with CONFIRM is meant for the look with the fourth budget only.
constexpr Budgets BUDGETS{10, 20, 30, 40};
const std::string CONFIRM = "go nodes 40";

// Plays the moves from the FEN and returns the FEN reached, which is the key the scripted answers
// are stored under. A move that is not legal there gives 0 and fails the expectation with its
// text, so a slip in a script shows up.
std::string After(const std::string& fen, const std::vector<std::string>& moves) {
    chess::Position p;
    p.LoadFEN(chess::FEN(fen));
    for (const std::string& m : moves) {
        const std::uint16_t move = FindLegalMove(p, m);
        EXPECT_NE(move, 0) << m;
        p.MakeMove(move);
    }
    return p.GetFEN();
}

bool Has(const std::vector<std::string>& themes, const std::string& theme) {
    return std::find(themes.begin(), themes.end(), theme) != themes.end();
}

// Black leaves the queen where a knight check forks it: Nf6+ Kg7 Nxd7. The move after that has
// an equal alternative, so the line stops there.
struct ForkLine {
    std::string before = "3q2k1/5p1p/6p1/8/4N3/8/1B3PPP/6K1 b - - 0 20";
    ScriptedEngine engine;
    // The two positions with White, the solver, to move: after the queen's mistake, and after the
    // knight check and the king's reply.
    std::string solver1, solver2;

    // An empty FEN keeps the default. Another one must allow the same moves, since the whole
    // script is built by playing them; the tests use it to change the move number.
    explicit ForkLine(const std::string& fen = "") {
        if (!fen.empty()) before = fen;
        solver1 = After(before, {"d8d7"});
        solver2 = After(before, {"d8d7", "e4f6", "g8g7"});
        // A level score before the mistake, so the advantage comes from d8d7 itself.
        engine.Set(before, {{"g8h8", 0, 0}}, CONFIRM);
        // The best move leads by 800 to 50, a clear only move. The reply below carries -800
        // because Black is to move there.
        engine.Set(solver1, {{"e4f6", 800, 0}, {"b2e5", 50, 0}});
        engine.Set(After(before, {"d8d7", "e4f6"}), {{"g8g7", -800, 0}});
        engine.Set(solver2, {{"f6d7", 900, 0}, {"f6e8", 100, 0}});
        engine.Set(After(before, {"d8d7", "e4f6", "g8g7", "f6d7"}), {{"g7h6", -900, 0}});
        engine.Set(After(before, {"d8d7", "e4f6", "g8g7", "f6d7", "g7h6"}),
                   {{"b2c1", 900, 0}, {"h2h4", 880, 0}});
    }
    std::optional<MinedPuzzle> Mine(const Budgets& budgets = BUDGETS) {
        // The candidate brings only the position and the opponent's move; the rest of the line has
        // to come from the engine's answers.
        return MineLine(engine, budgets, Candidate{before, "d8d7", {}, {}, 40});
    }
};

TEST(MineLineTest, KeepsAMaterialLineOfTwoOnlyMovesAndNamesItsMotif) {
    ForkLine line;
    const auto puzzle = line.Mine();
    ASSERT_TRUE(puzzle.has_value());
    // The list begins with the opponent's mistake, so four moves hold two solver moves. The next
    // solver move, at 900 against 880, is left out.
    EXPECT_EQ(puzzle->moves, (std::vector<std::string>{"d8d7", "e4f6", "g8g7", "f6d7"}));
    EXPECT_FALSE(puzzle->mate);
    EXPECT_TRUE(Has(puzzle->themes, "fork"));
    EXPECT_EQ(puzzle->themes.back(), "endgame");  // three pieces besides kings and pawns
}

// Each case changes one answer of the engine; every one of them must drop the puzzle.
TEST(MineLineTest, DropsTheLineWhenTheLongerLookOrTheRulesSayNo) {
    struct Case {
        const char* name;
        void (*change)(ForkLine&);
    };
    const Case cases[] = {
        {"the second solver move has a close alternative at the confirm budget",
         [](ForkLine& l) {
             // The shorter look still sees 900 against 100 and lets the move through, so only the
             // confirm answer can drop the line.
             l.engine.Set(l.solver2, {{"f6d7", 900, 0}, {"f6e8", 850, 0}}, CONFIRM);
         }},
        {"the confirm budget finds another best move",
         [](ForkLine& l) {
             l.engine.Set(l.solver2, {{"f6e8", 950, 0}, {"f6d7", 900, 0}}, CONFIRM);
         }},
        {"the solver was already winning before the opponent's move",
         [](ForkLine& l) {
             // The score is Black's, so -500 means White was already 500 ahead before the mistake.
             l.engine.Set(l.before, {{"g8h8", -500, 0}}, CONFIRM);
         }},
        {"the line ends below +300 on the reference's scale",
         [](ForkLine& l) {
             // The distant alternative at -300 keeps the gap wide, so the final score alone
             // decides. 400 is too little here, while 450 passes below.
             l.engine.Set(l.solver2, {{"f6d7", 400, 0}, {"f6e8", -300, 0}}, CONFIRM);
         }},
        {"only one solver move of material is an only move",
         [](ForkLine& l) {
             // This replaces the answer of the ordinary look. The line now stops after e4f6, which
             // leaves one solver move.
             l.engine.Set(l.solver2, {{"f6d7", 900, 0}, {"f6e8", 880, 0}});
         }},
        {"the first move is no only move",
         [](ForkLine& l) {
             l.engine.Set(l.solver1, {{"e4f6", 800, 0}, {"b2e5", 700, 0}});
         }},
        {"the last look's margin: a gap of 0.46 on the reference's scale",
         [](ForkLine& l) {
             l.engine.Set(l.solver1, {{"e4f6", 800, 0}, {"b2e5", 120, 0}}, CONFIRM);
         }},
    };
    for (const Case& c : cases) {
        // A fresh line for each case, so that the changes do not add up.
        ForkLine line;
        c.change(line);
        EXPECT_FALSE(line.Mine().has_value()) << c.name;
    }
    // The other side of two limits from the cases above: a score of 450 instead of 400 and an
    // alternative of 80 instead of 120 must keep the puzzle.
    ForkLine endsWell;
    endsWell.engine.Set(endsWell.solver2, {{"f6d7", 450, 0}, {"f6e8", -300, 0}}, CONFIRM);
    EXPECT_TRUE(endsWell.Mine().has_value()) << "+450 of ours is above +300 of the reference";
    ForkLine wideGap;
    wideGap.engine.Set(wideGap.solver1, {{"e4f6", 800, 0}, {"b2e5", 80, 0}}, CONFIRM);
    EXPECT_TRUE(wideGap.Mine().has_value()) << "a gap of 0.56 keeps the margin";
}

// The next-best moves searched on their own, after the opponent's best reply to each.
TEST(MineLineTest, DropsTheLineWhenAnAlternativeSearchedOnItsOwnIsNearlyAsGood) {
    // The fifth budget is the one used for searching alternatives on their own; its answers are
    // scripted under "go nodes 50".
    constexpr Budgets deep{10, 20, 30, 40, 50};
    for (const int alternative : {100, 850}) {
        ForkLine line;
        line.engine.Set(After(line.before, {"d8d7", "b2e5"}), {{"g8f8", -50, 0}}, "go nodes 50");
        // Black is to move after the alternative, so its worth for White is negated. At 850 it
        // comes close to the 900 of f6d7 and the line is dropped; at 100 it stays.
        line.engine.Set(After(line.before, {"d8d7", "e4f6", "g8g7", "f6e8"}),
                        {{"g7f8", -alternative, 0}}, "go nodes 50");
        EXPECT_EQ(line.Mine(deep).has_value(), alternative == 100) << alternative;
    }
}

TEST(MineLineTest, TakesNoCandidateBeforeMoveTen) {
    // Only the last FEN field, the move number, differs between the two positions: 9 is refused
    // and 10 is accepted.
    ForkLine early("3q2k1/5p1p/6p1/8/4N3/8/1B3PPP/6K1 b - - 0 9");
    EXPECT_FALSE(early.Mine().has_value());
    ForkLine moveTen("3q2k1/5p1p/6p1/8/4N3/8/1B3PPP/6K1 b - - 0 10");
    EXPECT_TRUE(moveTen.Mine().has_value());
}

// Qe8+ Rxe8 Rxe8#, on a back rank; with a second queen on a4, Qxe8# mates as well.
struct MateLine {
    std::string before;
    ScriptedEngine engine;

    // The third value of an answer is the distance to mate, again for the side to move: 2 for the
    // solver, -1 for the side about to be mated, then 1.
    explicit MateLine(const std::string& fen) : before(fen) {
        engine.Set(before, {{"g8h8", 0, 0}}, CONFIRM);
        engine.Set(After(before, {"a6a5"}), {{"e2e8", 0, 2}, {"h2h3", 0, 0}});
        engine.Set(After(before, {"a6a5", "e2e8"}), {{"c8e8", 0, -1}});
        engine.Set(After(before, {"a6a5", "e2e8", "c8e8"}), {{"e1e8", 0, 1}, {"h2h3", -300, 0}});
    }
    std::optional<MinedPuzzle> Mine() {
        return MineLine(engine, BUDGETS, Candidate{before, "a6a5", {}, {}, 50});
    }
};

TEST(MineLineTest, KeepsAMateLineToTheMateButNeverOneEndingInASecondMateInOne) {
    MateLine single("2r3k1/5ppp/q7/8/8/8/4QPPP/4R1K1 b - - 0 25");
    const auto puzzle = single.Mine();
    ASSERT_TRUE(puzzle.has_value());
    EXPECT_TRUE(puzzle->mate);
    EXPECT_EQ(puzzle->moves.size(), 4u);
    for (const char* theme : {"mate", "mateIn2", "backRankMate", "sacrifice"})
        EXPECT_TRUE(Has(puzzle->themes, theme)) << theme;

    // The script names no second mating move, as its last answer sets h2h3 at -300 beside the
    // mate. The refusal has to come from the position, where the queen on a4 also reaches e8.
    MateLine twoMates("2r3k1/5ppp/q7/8/Q7/rr6/4QPPP/4R1K1 b - - 0 25");
    EXPECT_FALSE(twoMates.Mine().has_value());
}

// White to move; Qf8+ Kh7 Qf7+ Kh8 comes straight back here.
TEST(OnlyMoveAtTest, AnAlternativeThatOnlyRepeatsChecksDoesNotCount) {
    const std::string here = "7k/5Q2/8/8/8/8/6PP/R5K1 w - - 0 30";
    chess::Position position;
    position.LoadFEN(chess::FEN(here));
    // The positions the line has already been through. An alternative that leads back to one of
    // them by checks has gained nothing.
    const std::vector<std::string> seen = {PositionKey(position)};
    // 900 against 850 is too close for an only move, so the outcome depends on whether f7f8 counts
    // as an alternative.
    const std::vector<Line> lines = {{"g2g4", 900, 0}, {"f7f8", 850, 0}};

    ScriptedEngine repeats;
    repeats.Set(After(here, {"f7f8"}), {{"h8h7", -850, 0}});
    repeats.Set(After(here, {"f7f8", "h8h7"}), {{"f8f7", 850, 0}});
    repeats.Set(After(here, {"f7f8", "h8h7", "f8f7"}), {{"h7h8", -850, 0}});
    // With the repeating move set aside, the next one is compared instead: 100 is far below 900,
    // so g2g4 remains the only move.
    repeats.Set(here, {{"g2g4", 900, 0}, {"f7f8", 850, 0}, {"a1a2", 100, 0}});
    EXPECT_TRUE(IsOnlyMoveAt(repeats, BUDGETS, position, lines, seen, 20));

    // The third move is close too: then the position has no only move.
    repeats.Set(here, {{"g2g4", 900, 0}, {"f7f8", 850, 0}, {"a1a2", 800, 0}});
    EXPECT_FALSE(IsOnlyMoveAt(repeats, BUDGETS, position, lines, seen, 20));

    // Here the king goes to h6 instead of back to h8. That position is not among those seen, so
    // f7f8 counts and its 850 is too close.
    ScriptedEngine escapes;
    escapes.Set(After(here, {"f7f8"}), {{"h8h7", -850, 0}});
    escapes.Set(After(here, {"f7f8", "h8h7"}), {{"f8f7", 850, 0}});
    escapes.Set(After(here, {"f7f8", "h8h7", "f8f7"}), {{"h7h6", -850, 0}});
    EXPECT_FALSE(IsOnlyMoveAt(escapes, BUDGETS, position, lines, seen, 20));

    // This engine has no script. The close alternative a1a2 gives no check, so it cannot be
    // excused as a repetition of checks.
    ScriptedEngine quiet;
    EXPECT_FALSE(
        IsOnlyMoveAt(quiet, BUDGETS, position, {{"g2g4", 900, 0}, {"a1a2", 850, 0}}, seen, 20));
}

}  // namespace
}  // namespace miner
