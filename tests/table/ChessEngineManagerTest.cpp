// The turn controller without a screen: move texts, strength rules, the clock watch, hints.
#include "TableTestSupport.h"
#include "rules/Clock.h"
#include "table/ChessEngineManager.h"
#include "table/GameDataDisplay.h"
#include "table/GameResultInfoDisplayManager.h"

namespace chess::testing {
namespace {

// Runs the turn controller with no game screen around it. SetUp builds a fresh manager on the base
// fixture's app and hands it the shared game data. Each test then loads a position or writes the
// engine's lists, calls the controller directly, and reads its fields or the central position.
// Tests that need time to pass let RunUntil drive the app until a condition holds.
class ChessEngineManagerTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        manager = std::make_unique<ChessEngineManager>(*app);
        manager->chessGameDataManager = &ChessGameDataManager::Instance();
    }
    void TearDown() override {
        // The manager was built on the app, so it goes before the base class tears down its part.
        manager.reset();
        TableTest::TearDown();
    }
    void Load(const std::string& fen) { manager->chessEngine->LoadFEN(FEN(fen)); }
    std::string Coordinates(std::uint16_t move) {
        // Move 0 stands for "no move", so it gets a word of its own instead of being turned into
        // squares.
        return move == 0 ? "none" : Move::ToCoordinateText(move);
    }

    std::unique_ptr<ChessEngineManager> manager;
};

TEST_F(ChessEngineManagerTest, FormatNodeCount) {
    // K keeps at most one decimal, M two and B three, and trailing zeros are dropped: 2500000
    // gives 2.5M, 1234567 gives 1.23M. The pair 1549 and 1550 sits on either side of a rounding
    // step, and 999949 is just small enough not to round up to 1000K.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},           {999, "999"},       {1000, "1K"},          {1500, "1.5K"},
        {1549, "1.5K"},     {1550, "1.6K"},     {999949, "999.9K"},    {2500000, "2.5M"},
        {1234567, "1.23M"}, {1000000000, "1B"}, {1234567890, "1.235B"}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(ChessEngineManager::FormatNodeCount(count), text) << count;
}

TEST_F(ChessEngineManagerTest, CoordinateMoveTexts) {
    // A white pawn on e7 with e8 free and a rook to take on f8.
    Load("5r1k/4P3/8/8/8/8/8/K7 w - - 0 1");
    struct Case {
        const char* text;
        const char* expected;
    };
    // Besides legal moves in either letter case, the table holds a backward pawn move, a king step
    // of two squares, a promotion to a king, texts too short and too long, a file off the board
    // and an empty text. Each of these must give 0, not a guess.
    const Case cases[] = {
        {"e7e8q", "e7e8q"}, {"E7E8N", "e7e8n"}, {"e7f8r", "e7f8r"},
        {"e7e8", "e7e8n"},  // without a letter: the first matching promotion in generator order
        {"e7e6", "none"},   {"a1a2", "a1a2"},   {"a1a3", "none"},
        {"e7e8k", "none"},  {"e7", "none"},     {"e7e8qq", "none"},
        {"i1a1", "none"},   {"", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Coordinates(manager->ParseMoveFromString(c.text)), c.expected) << c.text;
}

TEST_F(ChessEngineManagerTest, EasyPlaysTheMoveFourDepthsShallower) {
    auto& generated = manager->chessEngine->generatedMoves;
    generated = {11, 12, 13, 14, 15, 16, 17};
    // Entry n of the list is the choice of depth n + 1. The last index, 6, less 4 is 2, which
    // holds 13.
    EXPECT_EQ(manager->GetLowerDepth(4), 13) << "seven iterations: the depth-3 move";
    generated = {21, 22, 23};
    // Here 2 less 4 falls below zero, so the first entry is taken. An empty list has no entry to
    // fall back on and gives 0.
    EXPECT_EQ(manager->GetLowerDepth(4), 21) << "three iterations: the depth-1 move";
    generated.clear();
    EXPECT_EQ(manager->GetLowerDepth(4), 0);
}

TEST_F(ChessEngineManagerTest, RandomMovesComeAtTheirRates) {
    const std::pair<const char*, double> cases[] = {
        {"0", 5.0 / 9.0}, {"1", 1.0 / 20.0}, {"2", 0.0}, {"4", 0.0}};
    for (const auto& [code, rate] : cases) {
        Data().AiStrength = code;
        int random = 0;
        const int turns = 9000;
        for (int i = 0; i < turns; ++i) random += manager->PlayRandom() ? 1 : 0;
        // The tolerance of 0.02 is 180 of the 9000 turns, nearly four standard deviations at the
        // rate 5/9, so chance alone rarely fails the test. Rate 0 should give no random move at
        // all.
        EXPECT_NEAR(static_cast<double>(random) / turns, rate, 0.02) << "strength " << code;
    }
}

TEST_F(ChessEngineManagerTest, WithTwoLegalMovesTheRandomMoveIsTheFirst) {
    Load("k7/8/8/8/8/p7/8/1R5K b - - 0 1");  // Ka7 and a3-a2 only
    const MoveList legal = manager->GetLegalMoves();
    ASSERT_EQ(legal.size(), 2);
    // One pass could agree by luck if the choice were really random; fifty in a row could not. The
    // expected move is read from the generator, so the test does not depend on which of the two
    // comes first.
    for (int i = 0; i < 50; ++i) {
        manager->MakeRandomAIMove();
        EXPECT_TRUE(manager->moveFound);
        EXPECT_EQ(manager->stockfishMove, legal[0]);
    }
}

TEST_F(ChessEngineManagerTest, AnOwnEngineSearchCutOffAtOncePlaysALegalMove) {
    // No time at all: the search may complete no iteration, and must still give a real move.
    Data().AiStrength = "1";
    Load(Position::START_FEN);
    manager->Start(false);
    manager->MakeAIMove(ChessEngineManager::MoveGenerationProfile{0, 0.0f, true}, false);
    const auto& moves = manager->chessEngine->centralPosition.moves;
    // The move may already be on the central position or still be waiting in stockfishMove, so
    // either one ends the wait and the next line reads whichever is there.
    ASSERT_TRUE(RunUntil([&] { return !moves.empty() || manager->moveFound; }));
    const std::uint16_t played = moves.empty() ? manager->stockfishMove : moves[0];
    // Legality is judged on a new starting position, because the central one may have moved on by
    // now.
    Position start;
    MoveGenerator generator;
    EXPECT_TRUE(generator.GenerateLegalMoves(start, PlayerColor::White).Contains(played)) << played;
}

class FlagFallTest
    : public ChessEngineManagerTest,
      public ::testing::WithParamInterface<std::tuple<const char*, const char*, const char*>> {};

// The side whose flag stays up wins only if it has more than a bare king; otherwise the game is
// drawn. The stored result and both display texts must agree on this.
TEST_P(FlagFallTest, TheResultDependsOnTheWinnersMaterial) {
    const auto [fen, result, sub] = GetParam();
    GameResultInfoDisplayManager display;
    display.chessGameDataManager = &ChessGameDataManager::Instance();
    manager->resultDisplay = &display;
    Position& central = manager->chessEngine->centralPosition;
    // The clock counts in milliseconds, while the app reports seconds.
    central.InitClock(1, 0, [this] { return static_cast<std::int64_t>(app->RealTime() * 1000.0); });
    Load(fen);
    // The clock is made before the position is loaded, so its side is set afterwards from the
    // loaded FEN. Otherwise the wrong flag could fall.
    central.clock->whitesTurn = central.WhiteToMove();
    manager->Start(true);
    ASSERT_TRUE(RunUntil([&] { return !Data().gameResultCode.empty(); }, 10.0));
    EXPECT_EQ(Data().gameResultCode, "OutOfTime");
    EXPECT_EQ(Data().gameResult, result);
    EXPECT_EQ(display.mainText, "On Time");
    EXPECT_EQ(display.subText, sub);
    EXPECT_EQ(central.gameState, Position::GameState::OutOfTime);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlagFallTest,
                         ::testing::Values(
                             // Black's flag falls; White has only the king.
                             std::make_tuple("r3k3/8/8/8/8/8/8/4K3 b - - 0 1", "1/2-1/2", "Draw"),
                             // Black's flag falls; White has a rook.
                             std::make_tuple("r3k3/8/8/8/8/8/8/R3K3 b - - 0 1", "1-0", "White Won"),
                             // White's flag falls; Black has a rook.
                             std::make_tuple("r3k3/8/8/8/8/8/8/4K3 w - - 0 1", "0-1",
                                             "Black Won")));

TEST_F(ChessEngineManagerTest, AHintThatNamesNoLegalMoveLeavesTheIndicatorOn) {
    GameDataDisplay display(*app);
    platform::Node thinking("thinking");
    display.thinking = &thinking;
    manager->gameDataDisplay = &display;
    Load(Position::START_FEN);
    manager->GetHint(std::string("bestmove e2e5"));
    EXPECT_TRUE(display.ThinkingShown());
    // A second of game time shows that the indicator is not merely hidden later.
    bot->Advance(1.0f);
    EXPECT_TRUE(display.ThinkingShown());
    manager->ReadResultAIHint("bestmove a1a1 ponder e7e5");
    EXPECT_TRUE(display.ThinkingShown());
}

TEST_F(ChessEngineManagerTest, ANativeResultGivesOneMovePerRequest) {
    Data().AiStrength = "4";
    Load(Position::START_FEN);
    manager->MakeAIMove();  // no service: the request is only recorded
    EXPECT_TRUE(manager->isStockfishSearchMove);
    // An illegal answer must not use up the request, or the valid one after it would be ignored.
    manager->MakeResultAIMove("bestmove e7e5");  // not a move of this position
    EXPECT_FALSE(manager->moveFound);
    manager->MakeResultAIMove("bestmove e2e4 ponder e7e5");
    EXPECT_TRUE(manager->moveFound);
    EXPECT_EQ(Coordinates(manager->stockfishMove), "e2e4");
    manager->moveFound = false;
    // d2d4 is a legal opening move too, so it is turned down because e2e4 has already used the
    // request. moveFound is cleared first to make a second acceptance visible.
    manager->MakeResultAIMove("bestmove d2d4");
    EXPECT_FALSE(manager->moveFound) << "a second raise of the event must not play again";
}

}  // namespace
}  // namespace chess::testing
