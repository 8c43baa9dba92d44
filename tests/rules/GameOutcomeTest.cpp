/*
 * Checks how a finished or running game is turned into a reason, a winner and a result text.
 * Played builds a position from a FEN and a list of moves, and JudgeOutcome reads the board, a
 * resignation or the clock from it. The last test takes outcomes through their stored form, a
 * result and a reason code, and back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "rules/GameOutcome.h"

namespace chess {
namespace {

using Reason = GameOutcome::Reason;
using Winner = GameOutcome::Winner;

Position Played(const std::string& fen, const std::vector<std::string>& moves) {
    Position position = test::FromFen(fen);
    for (const std::string& text : moves) {
        const std::uint16_t move = test::FindMove(position, text);
        // FindMove gives 0 when the move is not there. EXPECT is used because ASSERT macros work
        // only in functions that return void.
        EXPECT_NE(move, 0) << text;
        position.MakeMove(move);
    }
    return position;
}

TEST(JudgeOutcome, ReadsTheBoard) {
    struct Case {
        const char* name;
        const char* fen;
        std::vector<std::string> moves;
        Reason reason;
        Winner winner;
        const char* result;
    };
    // Each row stops right where its rule applies. The starting position counts as the first of
    // three, returning after 4 and 8 plies. The rook move is quiet, so it lifts the halfmove clock
    // from 99 to 100 plies, which is fifty moves by each side. The bishop's capture on c3 removes
    // the last black piece besides the king.
    const Case cases[] = {
        {"fool's mate",
         Position::START_FEN,
         {"f2f3", "e7e5", "g2g4", "d8h4"},
         Reason::Checkmate,
         Winner::Black,
         "0-1"},
        {"back-rank mate",
         "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",
         {"a1a8"},
         Reason::Checkmate,
         Winner::White,
         "1-0"},
        {"stalemate",
         "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
         {},
         Reason::Stalemate,
         Winner::None,
         "1/2-1/2"},
        {"threefold",
         Position::START_FEN,
         {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"},
         Reason::Repetition,
         Winner::None,
         "1/2-1/2"},
        {"fifty moves",
         "8/8/8/4k3/8/8/R7/4K3 w - - 99 80",
         {"a2a3"},
         Reason::FiftyMoveRule,
         Winner::None,
         "1/2-1/2"},
        {"bare kings and a bishop",
         "8/8/4k3/8/8/2n5/1B6/4K3 w - - 0 1",
         {"b2c3"},
         Reason::InsufficientMaterial,
         Winner::None,
         "1/2-1/2"},
        {"going on", Position::START_FEN, {"e2e4"}, Reason::OnGoing, Winner::None, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameOutcome outcome = JudgeOutcome(Played(c.fen, c.moves));
        EXPECT_EQ(outcome.reason, c.reason);
        EXPECT_EQ(outcome.winner, c.winner);
        EXPECT_EQ(outcome.Result(), c.result);
    }
}

TEST(JudgeOutcome, TheNamedSideResigns) {
    const Position afterE4 = Played(Position::START_FEN, {"e2e4"});
    // The second argument names the side that resigns, whoever is to move: it is Black's turn
    // here, yet White can resign below as well.
    const GameOutcome black = JudgeOutcome(afterE4, Position::Black);
    EXPECT_EQ(black, (GameOutcome{Reason::Surrender, Winner::White}));
    EXPECT_EQ(black.Result(), "1-0");
    EXPECT_EQ(black.WinnerText(), "White Won");
    EXPECT_EQ(JudgeOutcome(afterE4, Position::White).Result(), "0-1");
    // A game already decided on the board stays decided.
    const Position mated = Played(Position::START_FEN, {"f2f3", "e7e5", "g2g4", "d8h4"});
    EXPECT_EQ(JudgeOutcome(mated, Position::Black).reason, Reason::Checkmate);
}

TEST(JudgeOutcome, AFallenFlagLosesUnlessTheOtherSideCannotMate) {
    struct Case {
        const char* fen;
        bool whiteFlag;
        Winner winner;
    };
    // What counts is the material of the side whose flag is still up. A single pawn is enough to
    // win, as it may promote.
    const Case cases[] = {
        {Position::START_FEN, true, Winner::Black},
        {Position::START_FEN, false, Winner::White},
        {"4k3/8/8/8/8/8/8/R3K3 b - - 0 1", false, Winner::White},
        // White has only the king left: Black's flag draws.
        {"4k3/8/8/8/8/8/7p/4K3 b - - 0 1", false, Winner::None},
        {"4k3/8/8/8/8/8/7p/4K3 w - - 0 1", true, Winner::Black},
        {"4k3/8/8/8/8/8/7n/4K3 w - - 0 1", true, Winner::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        Position position = test::FromFen(c.fen);
        position.InitClock(60, 0);
        // InitClock gets no time source here, so the clock runs on real time; stopping it keeps
        // the test independent of its own speed.
        position.clock->StopClock();
        EXPECT_FALSE(JudgeOutcome(position).IsOver()) << "time left on both clocks";
        // Takes the whole 60 seconds from one side, true meaning White, which leaves it with
        // nothing.
        position.clock->AddTime(c.whiteFlag, -60000.0f);
        const GameOutcome outcome = JudgeOutcome(position);
        EXPECT_EQ(outcome.reason, Reason::OutOfTime);
        EXPECT_EQ(outcome.winner, c.winner);
    }
}

TEST(GameOutcome, TextsAndStoredFormRoundTrip) {
    struct Case {
        GameOutcome outcome;
        const char* result;
        const char* code;
        const char* reasonText;
        const char* winnerText;
    };
    // The code is for storage and the reason text for display, and they can differ, as with
    // "OutOfTime" and "On Time". An unstated reason has an empty code but is still a finished
    // game, while a default outcome is a running one.
    const Case cases[] = {
        {{Reason::Checkmate, Winner::White}, "1-0", "Checkmate", "Checkmate", "White Won"},
        {{Reason::Surrender, Winner::Black}, "0-1", "Surrender", "Surrender", "Black Won"},
        {{Reason::OutOfTime, Winner::None}, "1/2-1/2", "OutOfTime", "On Time", "Draw"},
        {{Reason::FiftyMoveRule, Winner::None},
         "1/2-1/2",
         "FiftyMoveRule",
         "Fifty Move Rule",
         "Draw"},
        {{Reason::InsufficientMaterial, Winner::None},
         "1/2-1/2",
         "InsufficientMaterial",
         "Insufficient Material",
         "Draw"},
        {{Reason::Unstated, Winner::None}, "1/2-1/2", "", "", "Draw"},
        {{}, "*", "OnGoing", "", ""},
    };
    for (const Case& c : cases) {
        // Several rows share the result "1/2-1/2", so the code is added to tell them apart in a
        // failure.
        SCOPED_TRACE(c.result + std::string(":") + c.code);
        EXPECT_EQ(c.outcome.Result(), c.result);
        EXPECT_EQ(c.outcome.ReasonCode(), c.code);
        EXPECT_EQ(c.outcome.ReasonText(), c.reasonText);
        EXPECT_EQ(c.outcome.WinnerText(), c.winnerText);
        // The winner is rebuilt from the result and the reason from the code, so the two texts are
        // enough to store.
        EXPECT_EQ(OutcomeFromResult(c.outcome.Result(), c.outcome.ReasonCode()), c.outcome);
    }
    // A stored result without a known code keeps its winner.
    EXPECT_EQ(OutcomeFromResult("0-1", "Resigned"), (GameOutcome{Reason::Unstated, Winner::Black}));
    // The result decides whether a game is over; with an empty one even the code "Checkmate" does
    // not end it.
    EXPECT_FALSE(OutcomeFromResult("", "Checkmate").IsOver());
    EXPECT_EQ(GameStateFromName("Stalemate"), Position::GameState::Stalemate);
    // Names are matched with their case, and an unknown one gives no state instead of a default.
    EXPECT_EQ(GameStateFromName("stalemate"), std::nullopt);
}

}  // namespace
}  // namespace chess
