#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "TempFolders.h"
#include "opponent/ChessEngine.h"
#include "opponent/DynamicEvolution.h"
#include "opponent/StaticEvaluation.h"
#include "rules/FEN.h"
#include "rules/Move.h"
#include "rules/Position.h"

namespace chess {
namespace {

using namespace std::chrono_literals;

// Also the size of a mate score, so the window from -kInf to kInf takes in the mate values tested
// below.
constexpr std::int32_t kInf = 50000000;
const char* const kFoolsMate = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";
const char* const kBackRank = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";  // Ra8 mates
const char* const kMiddleGame =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

class SearchTest : public ::testing::Test {
protected:
    void Load(const std::string& fen) {
        engine.centralPosition = Position();  // a fresh game: no state or history left over
        engine.LoadFEN(FEN(fen));
    }
    std::int32_t Search(int depth) {
        return engine.dynamicEvolution.Evaluate(engine.centralPosition, depth, engine, -kInf, kInf);
    }
    static std::uint16_t MoveFromText(Position& position, const std::string& text) {
        MoveGenerator generator;
        for (std::uint16_t move : generator.GenerateLegalMoves(position, position.ColorToMove())) {
            if (Move::ToCoordinateText(move) == text) return move;
        }
        ADD_FAILURE() << text << " is not legal";
        return 0;
    }

    TempFolders folders{"search"};
    ChessEngine engine;
};

TEST_F(SearchTest, DepthZeroIsTheQuiescenceValueCountedTwice) {
    Load("4k3/8/8/8/8/8/8/3K4 w - - 0 1");  // nothing to capture or check
    StaticEvaluation evaluation;
    std::int32_t expected = evaluation.Evaluate(engine.centralPosition);
    EXPECT_EQ(Search(0), expected);
    // One node is counted by the main search and one by the quiescence search it drops into.
    EXPECT_EQ(engine.nodes, 2);
}

TEST_F(SearchTest, ARuleDrawScoresZeroWithoutANode) {
    Load(kMiddleGame);
    // The draw state is set by hand, so no repeated moves have to be played. The search must
    // return before it counts a node.
    engine.centralPosition.gameState = Position::GameState::Repetition;
    EXPECT_EQ(Search(3), 0);
    EXPECT_EQ(engine.nodes, 0);
}

TEST_F(SearchTest, TheLosingSideTakesTheRepetitionThatStartedAfterADoublePush) {
    // A queen down, Black can repeat the position after its own e7-e5 a third time: the
    // en-passant file that position carried lets no capture, so Ng8 draws.
    Load("4k1n1/4p3/8/8/8/8/3Q4/K7 b - - 0 1");
    for (const char* move : {"e7e5", "a1b1", "g8f6", "b1a1", "f6g8", "a1b1", "g8f6", "b1a1"})
        engine.centralPosition.MakeMove(MoveFromText(engine.centralPosition, move));
    const std::uint16_t move = engine.CalculateBestMove(std::uint8_t{3});
    EXPECT_EQ(Move::ToCoordinateText(move), "f6g8");
    EXPECT_EQ(engine.eval, 0);
}

TEST_F(SearchTest, MateScores) {
    Load(kFoolsMate);
    // White is to move and already mated, so the score is negative: -(50000000 - 1).
    EXPECT_EQ(Search(1), -49999999);  // found by the main search at ply 0
    EXPECT_EQ(engine.centralPosition.gameState, Position::GameState::Checkmate);
    Load(kFoolsMate);
    engine.centralPosition.gameState = Position::GameState::OnGoing;
    EXPECT_EQ(Search(0), -50000000);  // found by quiescence: one point lower

    // The back-rank mate one ply down: scored from the mating side.
    Load(kBackRank);
    // Each ply between the root and the mate takes one point off, so 49999998 here, and a quicker
    // mate scores higher.
    EXPECT_EQ(Search(2), 49999999 - 1);
    // The mate was recorded in the position after Ra8. Unmaking the move must bring the state
    // back.
    EXPECT_EQ(engine.centralPosition.gameState, Position::GameState::OnGoing);
}

TEST_F(SearchTest, QuiescenceFindsQuietChecksOnlyBelowTheCap) {
    // Ra8 is a quiet check and mate at iteration 0; nothing can be captured. The rook must gain
    // on a8 (middle-game table: a2 -5, a8 0), or the checked side's stand-pat value would
    // already reach beta and the mate would go unseen.
    Load("6k1/5ppp/8/2p1p3/2P1P3/8/R5P1/6KB w - - 0 1");
    // The mated side scores -50000000 in quiescence at the root, and one ply further down it is
    // -49999999. Negated for the mating side, that gives this value.
    EXPECT_EQ(Search(0), 49999999);
    // With the cap at 0 no quiet checks are tried, and as there are no captures only the static
    // value remains.
    engine.dynamicEvolution.iterationCheckCap = 0;
    StaticEvaluation evaluation;
    EXPECT_EQ(Search(0), evaluation.Evaluate(engine.centralPosition));
}

TEST_F(SearchTest, StandPatAtOrAboveBetaReturnsBetaEvenInCheck) {
    Load("4k3/8/8/8/8/8/3q4/4K3 w - - 0 1");  // White in check, a queen down
    DynamicEvolution& search = engine.dynamicEvolution;
    // Calling the quiescence search directly bypasses Evaluate, so the fields it reads are filled
    // in by hand.
    search.position = &engine.centralPosition;
    search.chessEngine = &engine;
    search.coreDepthSearch = 0;
    // A missing queen costs far less than 100000, so the standing score is already above beta. The
    // result is beta itself, and the single node shows that no evasions were searched.
    EXPECT_EQ(search.QuiesceAlphaBetaEvaluation(-kInf, -100000, 0), -100000);
    EXPECT_EQ(engine.nodes, 1);
}

TEST_F(SearchTest, TheSameSearchCountsTheSameNodes) {
    Load(kMiddleGame);
    // The std::uint8_t argument picks the fixed-depth overload; a float picks the timed one.
    EXPECT_EQ(engine.CalculateBestMove(std::uint8_t{3}), engine.CalculateBestMove(std::uint8_t{3}));
    // The counter adds up over searches, so it is cleared before each run that is measured.
    engine.nodes = 0;
    std::uint16_t move = engine.CalculateBestMove(std::uint8_t{3});
    std::int64_t first = engine.nodes;
    engine.nodes = 0;
    engine.CalculateBestMove(std::uint8_t{3});
    EXPECT_EQ(engine.nodes, first);
    EXPECT_GT(first, 1000);
    EXPECT_NE(move, 0);
}

TEST_F(SearchTest, RootKeepsTheFirstOfTheBestMoves) {
    // Each root move's exact score with a full window; the first lowest one must be chosen.
    Load(Position::START_FEN);
    Position& position = engine.centralPosition;
    MoveList moves = engine.GenerateLegalMoves(position.ColorToMove(), true, true);
    std::uint16_t expected = 0;
    std::int32_t best = kInf;
    for (std::uint16_t move : moves) {
        position.MakeMove(move);
        std::int32_t score = Search(1);
        position.UnmakeMove(move);
        if (score < best) {
            best = score;
            expected = move;
        }
    }
    EXPECT_EQ(engine.CalculateBestMove(std::uint8_t{2}), expected);
    EXPECT_EQ(engine.eval, best);
    EXPECT_EQ(engine.moveString.Get(), Move::ToCoordinateText(expected).substr(0, 4));
}

TEST_F(SearchTest, MateInOneAtTheRoot) {
    Load(kBackRank);
    std::uint16_t move = engine.CalculateBestMove(std::uint8_t{2});
    EXPECT_EQ(Move::ToCoordinateText(move), "a1a8");
    // The root score is seen from the opponent's side, so mating the opponent gives the negative
    // value that a depth 1 search gives a mated side.
    EXPECT_EQ(engine.eval, -49999999);
    EXPECT_EQ(engine.moveString, "a1a8");
}

TEST_F(SearchTest, IterationsRecordOneResultPerDepth) {
    Load(kMiddleGame);
    std::uint16_t result = engine.SearchToDepth(4);
    ASSERT_EQ(engine.generatedMoves.size(), 4u);
    // Entry i belongs to depth i + 1, so index 3 is the result of depth 4 and index 2 that of
    // depth 3.
    EXPECT_EQ(result, engine.generatedMoves[3]);
    EXPECT_EQ(engine.bestMove, result);
    EXPECT_EQ(engine.previousBestMove, engine.generatedMoves[2]);
    EXPECT_EQ(engine.currentBaseDepht, 4);
    for (std::uint8_t depth = 1; depth <= 4; ++depth) {
        // A single search at a fixed depth must choose the same move as the iteration at that
        // depth, whatever the earlier iterations left behind.
        EXPECT_EQ(engine.CalculateBestMove(depth), engine.generatedMoves[depth - 1]);
    }
    EXPECT_GE(engine.maxDepth, 4);
}

TEST_F(SearchTest, OneLegalMoveIsPlayedAtEveryDepth) {
    Load("k7/8/8/8/8/8/7K/R6B b - - 0 1");  // only Kb8
    // A forced move does not shorten the deepening: an entry is still recorded for every depth.
    engine.SearchToDepth(3);
    ASSERT_EQ(engine.generatedMoves.size(), 3u);
    for (std::uint16_t move : engine.generatedMoves)
        EXPECT_EQ(Move::ToCoordinateText(move), "a8b8");
    EXPECT_EQ(engine.moveString, "a8b8");
}

TEST_F(SearchTest, AMatedRootEndsAtOnce) {
    Load(kFoolsMate);
    auto start = std::chrono::steady_clock::now();
    // With no legal move the answer is 0, which reads as a1a1. The search must stop after one
    // iteration and not wait out its thirty seconds.
    EXPECT_EQ(engine.CalculateBestMove(30.0f), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // Root scores are the opponent's, so being mated is the highest value.
    EXPECT_EQ(engine.eval, 50000000);
    EXPECT_EQ(engine.generatedMoves.size(), 1u);
    EXPECT_EQ(engine.moveString, "a1a1");
    EXPECT_EQ(engine.Evaluate(), 0);  // the open-ended search ends too
}

TEST_F(SearchTest, ATimerShorterThanTheFirstIterationKeepsTheOldMove) {
    // The first iteration here takes about ten milliseconds and the timer fires at once, but on
    // a loaded machine the timer's thread may start late; then the search is simply tried again.
    Load(kMiddleGame);
    std::uint16_t before = 0xFFFF;  // no move searched yet
    bool cutBeforeAnIteration = false;
    for (int attempt = 0; attempt < 20 && !cutBeforeAnIteration; ++attempt) {
        const std::uint16_t move = engine.CalculateBestMove(0.0f);
        // An empty list means the timer fired before depth 1 was finished. Then the engine must
        // return the move it held before the call.
        cutBeforeAnIteration = engine.generatedMoves.empty();
        if (cutBeforeAnIteration) {
            EXPECT_EQ(move, before);
        }
        // If an iteration did finish, its move becomes the old move for the next attempt.
        before = move;
    }
    EXPECT_TRUE(cutBeforeAnIteration);
}

TEST_F(SearchTest, CancellingRestoresThePosition) {
    Load(kMiddleGame);
    const Position& position = engine.centralPosition;
    const std::string fen = position.GetFEN();
    const std::uint64_t key = position.zobristKey;
    const std::size_t history = position.boardStateHistory.size();
    EXPECT_FALSE(engine.searching);
    auto search = std::async(std::launch::async, [this] { return engine.Evaluate(); });
    // Gives the open-ended search time to finish some iterations, since generatedMoves.back()
    // below needs at least one entry.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(engine.searching);
    auto cancelled = std::chrono::steady_clock::now();
    engine.CancelSearch();
    ASSERT_EQ(search.wait_for(2s), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 500ms);
    // The engine's results are read only after the search has returned, so the two threads do not
    // touch them at once.
    std::uint16_t move = search.get();
    EXPECT_FALSE(engine.searching);
    EXPECT_EQ(move, engine.generatedMoves.back());
    EXPECT_EQ(position.GetFEN(), fen);
    EXPECT_EQ(position.zobristKey, key);
    // Equal history length and an empty move list show that every move made inside the search was
    // unmade.
    EXPECT_EQ(position.boardStateHistory.size(), history);
    EXPECT_TRUE(position.moves.empty());
    EXPECT_EQ(position.gameState, Position::GameState::OnGoing);
}

// The search works on a copy: the game's position reads the same all the while it runs.
TEST_F(SearchTest, ARunningSearchLeavesTheGamesPositionUntouched) {
    Load(kMiddleGame);
    const Position& position = engine.centralPosition;
    const std::string fen = position.GetFEN();
    auto search = std::async(std::launch::async, [this] { return engine.CalculateBestMove(0.5f); });
    while (!engine.searching) std::this_thread::yield();
    int reads = 0;
    while (search.wait_for(5ms) != std::future_status::ready) {
        ASSERT_EQ(position.GetFEN(), fen);
        ASSERT_TRUE(position.moves.empty());
        ASSERT_EQ(position.gameState, Position::GameState::OnGoing);
        ++reads;
    }
    EXPECT_NE(search.get(), 0xFFFF);
    EXPECT_GT(reads, 10);
}

TEST_F(SearchTest, ANewSearchWaitsForACancelledOneToUnwind) {
    Load(kMiddleGame);
    const std::string fen = engine.centralPosition.GetFEN();
    auto first = std::async(std::launch::async, [this] { return engine.Evaluate(); });
    std::this_thread::sleep_for(200ms);
    engine.CancelSearch();
    // The first search may still be unmaking its moves. Both work on the same centralPosition, so
    // the second has to wait for it.
    auto second = std::async(std::launch::async, [this] { return engine.SearchToDepth(2); });
    ASSERT_EQ(first.wait_for(2s), std::future_status::ready);
    ASSERT_EQ(second.wait_for(10s), std::future_status::ready);
    first.get();
    std::uint16_t move = second.get();
    // Two entries belong to the second search alone; nothing from the cancelled one may remain.
    EXPECT_EQ(engine.generatedMoves.size(), 2u);
    EXPECT_EQ(move, engine.generatedMoves[1]);
    EXPECT_EQ(engine.centralPosition.GetFEN(), fen);
}

TEST_F(SearchTest, DestroyingAnEngineStopsItsSearch) {
    ChessEngine* doomed = new ChessEngine();
    doomed->LoadFEN(FEN(kMiddleGame));
    // The pointer is captured by value, so the task does not depend on this function's local
    // variable.
    auto search = std::async(std::launch::async, [doomed] { return doomed->Evaluate(); });
    std::this_thread::sleep_for(100ms);
    delete doomed;  // cancels and waits for the search to return
    ASSERT_EQ(search.wait_for(1s), std::future_status::ready);
    search.get();
}

TEST_F(SearchTest, ATimedSearchStopsAndDestroyingAPendingTimerIsSafe) {
    Load(kMiddleGame);
    auto start = std::chrono::steady_clock::now();
    std::uint16_t move = engine.CalculateBestMove(0.3f);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    // 0xFFFF is the value before anything was searched, so at least one iteration finished in
    // time.
    EXPECT_NE(move, 0xFFFF);
    EXPECT_EQ(move, engine.bestMove);
    EXPECT_FALSE(engine.stopwatch.IsRunning());
    EXPECT_GE(engine.stopwatch.ElapsedMilliseconds(), 250);

    auto doomed = std::make_unique<ChessEngine>();
    // Schedules a cancel thirty seconds ahead with no search running, which leaves only the timer
    // for the destructor to deal with.
    doomed->CancelSearch(30.0f);
    start = std::chrono::steady_clock::now();
    doomed.reset();  // the pending timer is dropped, not waited for
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

}  // namespace
}  // namespace chess
