// The analysis runner against the real native engine (tiny node budgets) and against the
// stand-in library where a search must never end.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ChessAiTestSupport.h"
#include "opponent/ChessAiPlugin.h"
#include "opponent/GameAnalysisRunner.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {
namespace {

// Plays the texts from the start position and returns the encoded moves. Each text must be legal
// at its point in the game, since the move played is whatever was appended last.
std::vector<std::uint16_t> Moves(const std::vector<const char*>& coordinates) {
    Position position;
    MoveGenerator generator;
    std::vector<std::uint16_t> out;
    for (const char* text : coordinates) {
        for (const std::uint16_t m :
             generator.GenerateLegalMoves(position, position.ColorToMove())) {
            if (Move::ToCoordinateText(m) == text) out.push_back(m);
        }
        position.MakeMove(out.back());
    }
    return out;
}

// Polls for about 30 seconds (600 times 50 ms). On a timeout it returns the last, unfinished
// snapshot, so callers have to check finished themselves.
GameAnalysisRunner::Progress WaitUntilFinished(const GameAnalysisRunner& runner) {
    for (int i = 0; i < 600; ++i) {
        const auto progress = runner.GetProgress();
        if (progress.finished) return progress;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return runner.GetProgress();
}

class GameAnalysisRunnerTest : public ::testing::Test {
protected:
    // Created without a library path; each test sets the real engine, the double or a missing file
    // before it starts a runner.
    ChessAiPlugin plugin;
};

TEST_F(GameAnalysisRunnerTest, FindsTheBlunderThatAllowsMate) {
    plugin.SetLibraryPath(testing::BinFolderFile("libandroid-ai.so"));
    // 1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6?? 4. Qxf7#
    const auto moves = Moves({"e2e4", "e7e5", "d1h5", "b8c6", "f1c4", "g8f6", "h5f7"});
    // The second argument is the node budget of one search; with the double it shows up in the
    // command text, as in "go nodes 1000".
    GameAnalysisRunner runner(plugin, 4000);
    runner.Start(moves);
    const auto progress = WaitUntilFinished(runner);
    ASSERT_TRUE(progress.finished);
    EXPECT_EQ(progress.error, "");
    EXPECT_FALSE(progress.cancelled);
    // Seven moves give eight positions, the start included. evaluations[i] belongs to the position
    // before moves[i], and the last one to the position after the final move.
    EXPECT_EQ(progress.done, 8);
    EXPECT_EQ(progress.total, 8);
    const auto evaluations = runner.Evaluations();
    ASSERT_EQ(evaluations.size(), 8u);
    // Before Nf6 White's threat is parried; after it White mates in one; at the end Black is mated.
    EXPECT_EQ(evaluations[6].MateInMoves(), 1);
    EXPECT_EQ(evaluations[6].bestMove, moves[6]);
    EXPECT_EQ(evaluations[7].score, PositionEvaluation::MATE_SCORE);
    // The mated side has no move, so 0 stands for no best move.
    EXPECT_EQ(evaluations[7].bestMove, 0);
    const auto assessed = JudgeGame(moves, evaluations).assessments;
    ASSERT_EQ(assessed.size(), 7u);
    // Assessments are indexed like moves, one per move and not per position: 5 is g8f6 and 6 is
    // the mating h5f7.
    EXPECT_EQ(assessed[5].moveClass, MoveClass::Blunder);
    EXPECT_NE(assessed[5].betterMove, 0);
    EXPECT_NE(assessed[5].betterMove, moves[5]);
    EXPECT_EQ(assessed[6].moveClass, MoveClass::Best);
}

TEST_F(GameAnalysisRunnerTest, CancelStopsAWaitingRunAndKeepsWhatWasDone) {
    testing::ChessAiDouble engine;
    ASSERT_TRUE(engine.Open());
    engine.reset();
    engine.setScript("info depth 1 score cp 20 pv e2e4");  // a search that never answers
    plugin.SetLibraryPath(testing::ChessAiDouble::Path());
    GameAnalysisRunner runner(plugin, 1000);
    runner.Start(Moves({"e2e4", "e7e5"}));
    bool sent = false;
    for (int i = 0; i < 200 && !sent; ++i) {
        // Waiting for the go command makes sure Cancel meets a search that is already running.
        // TakeCommands also consumes what it returns, so the check for "stop" further down sees
        // only later commands.
        for (const auto& c : engine.TakeCommands()) sent = sent || c.rfind("go nodes 1000", 0) == 0;
        if (!sent) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(sent);
    EXPECT_FALSE(runner.GetProgress().finished);
    runner.Cancel();
    const auto progress = WaitUntilFinished(runner);
    EXPECT_TRUE(progress.finished);
    EXPECT_TRUE(progress.cancelled);
    // The first search was cut off before it gave an answer, so no position counts as done.
    EXPECT_EQ(progress.done, 0);
    EXPECT_EQ(progress.error, "");
    bool stopped = false;
    for (const auto& c : engine.TakeCommands()) stopped = stopped || c == "stop";
    EXPECT_TRUE(stopped);
}

TEST_F(GameAnalysisRunnerTest, SendsTheGameWithItsHistoryAndRestoresThePlayingOptions) {
    testing::ChessAiDouble engine;
    ASSERT_TRUE(engine.Open());
    engine.reset();
    // One script serves both searches of this game, whichever side is to move, which is what the
    // sign and legality checks at the end rely on.
    engine.setScript("moveOptions e7e5\nmoveScores -15\nbestmove e7e5");
    plugin.SetLibraryPath(testing::ChessAiDouble::Path());
    GameAnalysisRunner runner(plugin, 1000);
    runner.Start(Moves({"e2e4"}));
    const auto progress = WaitUntilFinished(runner);
    ASSERT_TRUE(progress.finished);
    EXPECT_EQ(progress.done, 2);
    const auto commands = engine.TakeCommands();
    const auto has = [&](const std::string& text) {
        return std::find(commands.begin(), commands.end(), text) != commands.end();
    };
    // The position goes out as the start FEN plus the moves played, so the engine knows the
    // earlier positions and can see repetitions.
    EXPECT_TRUE(has("position fen " + std::string(Position::START_FEN) + " moves e2e4"));
    EXPECT_TRUE(has("setoption name Skill Level value 20"));
    EXPECT_TRUE(has("setoption name Contempt value 0"));
    // This has to be the last command. The log is read as soon as the run reports finished, so the
    // options must be restored before that.
    EXPECT_EQ(commands.back(), "setoption name Skill Level Probability value 122");  // level 19
    // The stand-in answers every search with e7e5 at -15 for the side to move.
    const auto evaluations = runner.Evaluations();
    ASSERT_EQ(evaluations.size(), 2u);
    EXPECT_EQ(evaluations[0].score, -15);  // White to move
    EXPECT_EQ(evaluations[1].score, 15);   // Black to move, seen from White
    EXPECT_EQ(Move::ToCoordinateText(evaluations[1].bestMove), "e7e5");
    EXPECT_EQ(evaluations[0].bestMove, 0);  // e7e5 is not White's move
}

TEST_F(GameAnalysisRunnerTest, AnAnswerWithoutAReadableScoreEndsTheRunWithNothingMadeUp) {
    testing::ChessAiDouble engine;
    ASSERT_TRUE(engine.Open());
    plugin.SetLibraryPath(testing::ChessAiDouble::Path());
    // The three cases are no score at all, a word instead of a number, and a number with trailing
    // text. The last would pass a parser that stops at the first non-digit.
    for (const char* scores : {"moveScores", "moveScores x", "moveScores 12x"}) {
        engine.reset();
        engine.setScript((std::string("moveOptions e2e4\n") + scores + "\nbestmove e2e4").c_str());
        // A fresh runner for each case keeps the progress and error of one case out of the next.
        GameAnalysisRunner runner(plugin, 1000);
        runner.Start(Moves({"e2e4"}));
        const auto progress = WaitUntilFinished(runner);
        ASSERT_TRUE(progress.finished) << scores;
        EXPECT_EQ(progress.error, "The engine's answer could not be read.") << scores;
        // The run ends without a substitute score such as 0, which would look like an equal
        // position.
        EXPECT_TRUE(runner.Evaluations().empty()) << scores;
    }
}

TEST_F(GameAnalysisRunnerTest, AFinalPositionDrawnByRepetitionIsScoredEvenWithoutASearch) {
    testing::ChessAiDouble engine;
    ASSERT_TRUE(engine.Open());
    engine.reset();
    engine.setScript("moveOptions e2e4\nmoveScores 40\nbestmove e2e4");
    plugin.SetLibraryPath(testing::ChessAiDouble::Path());
    GameAnalysisRunner runner(plugin, 1000);
    // Both knights go out and back twice, so the start position stands on the board for the third
    // time after the eighth move.
    runner.Start(Moves({"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"}));
    const auto progress = WaitUntilFinished(runner);
    ASSERT_TRUE(progress.finished);
    EXPECT_EQ(progress.error, "");
    const auto evaluations = runner.Evaluations();
    ASSERT_EQ(evaluations.size(), 9u);
    EXPECT_EQ(evaluations[7].score, -40);  // Black to move, seen from White
    // The script would have answered 40 here, so a score of 0 with no best move shows that the
    // draw was recognised without the engine.
    EXPECT_EQ(evaluations[8], (PositionEvaluation{0, 0}));
    int searches = 0;
    for (const auto& c : engine.TakeCommands()) searches += c.rfind("go nodes", 0) == 0;
    // Nine positions need only eight searches, because the repeated final one is not sent. The
    // comparison adds 1 for each matching command.
    EXPECT_EQ(searches, 8);
}

TEST_F(GameAnalysisRunnerTest, AMissingEngineIsReported) {
    // Even when the library cannot be opened the run has to reach finished, or a caller that polls
    // the progress would wait for its whole timeout.
    plugin.SetLibraryPath("/nonexistent/libandroid-ai.so");
    GameAnalysisRunner runner(plugin, 1000);
    runner.Start(Moves({"e2e4"}));
    const auto progress = WaitUntilFinished(runner);
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(progress.error, "Analysis is not available: the engine could not be started.");
}

}  // namespace
}  // namespace chess
