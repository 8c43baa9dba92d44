// The displays of the game table: clocks, log rows, the move strip, the evaluation bar and the
// result texts.
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "TableTestSupport.h"
#include "table/ChessEngineManager.h"
#include "table/EvalDisplay.h"
#include "table/GameDataDisplay.h"
#include "table/GameResultInfoDisplayManager.h"
#include "table/MovesViewer.h"
#include "table/TurnReportDisplay.h"

namespace chess::testing {
namespace {

using DisplaysTest = TableTest;

// Exact half seconds go to the even neighbour: 59.5 s becomes 60 and shows 1:00, while 58.5 s
// becomes 58. Seconds that round up to 60 must carry into the minutes, and a time below zero shows
// as 0:00.
TEST(ClockText, MinutesAndSecondsRoundHalfToEven) {
    const std::pair<float, const char*> cases[] = {{59500.0f, "1:00"},   {58500.0f, "0:58"},
                                                   {600000.0f, "10:00"}, {61499.0f, "1:01"},
                                                   {0.0f, "0:00"},       {-1200.0f, "0:00"}};
    for (const auto& [ms, text] : cases) EXPECT_EQ(GameDataDisplay::FormatTime(ms), text) << ms;
}

TEST_F(DisplaysTest, LogRowTimesAndBars) {
    platform::Node parent;
    TurnReportDisplay row(parent, "Row", 1000.0f, 600.0f, 0);
    row.SetTime(true, 150000.0f);
    // The full bar is 312 wide and stands for 150 s. So 30 s gives 30 / 150 * 312 = 62.4, and 400
    // s is held at 312 instead of running out of the row.
    EXPECT_FLOAT_EQ(row.whiteTimeImageRectTransform->size.x, 312.0f)
        << "a quarter of the initial time fills the bar";
    EXPECT_EQ(row.timeWhiteText->text, "150.0");
    row.SetTime(false, 30000.0f);
    EXPECT_NEAR(row.blackTimeImageRectTransform->size.x, 62.4f, 1e-3);
    row.SetTime(false, 400000.0f);
    EXPECT_FLOAT_EQ(row.blackTimeImageRectTransform->size.x, 312.0f);
    // 1250 ms is exactly 1.25 s and rounds up to 1.3, unlike the clock text, which takes halves to
    // the even neighbour.
    EXPECT_EQ(TurnReportDisplay::FormatTime(1250.0f), "1.3");
    EXPECT_EQ(TurnReportDisplay::FormatTime(40.0f), "0.0");
    row.SetTrunNumber(7);
    EXPECT_EQ(row.turnNumberText->text, "7.");
    // Rows alternate by their place in the log, the first dark.
    TurnReportDisplay next(parent, "Row2", 1000.0f, 600.0f, 1);
    // The colour follows the index given to the constructor, not the turn number: this row shows
    // "7." but has index 0, so it is dark.
    EXPECT_EQ(row.imageBackground->color, row.darkColor);
    EXPECT_EQ(next.imageBackground->color, next.lightColor);
}

TEST_F(DisplaysTest, MoveStripTakesBackTwoMovesAfterWhitesMove) {
    platform::ScrollView strip("strip", {1080.0f, 62.0f}, platform::ScrollView::Axis::Horizontal);
    MovesViewer viewer(strip);
    viewer.UpdateMove(1, "e2e4", true);
    viewer.UpdateMove(1, "e7e5", true);
    viewer.UpdateMove(2, "g1f3", true);
    // One call takes back both g1f3 and the reply e7e5. The second entry disappears, and the first
    // keeps only its white half.
    viewer.RemoveMove(true);
    auto entries = viewer.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->moveWhite.text->text, "e2e4");
    EXPECT_EQ(entries[0]->moveBlack.text->text, "");
    // The strip must point at this entry again, so that the next black move fills its empty half,
    // as c7c5 does below.
    EXPECT_EQ(viewer.currentMove, entries[0]) << "the entry is open again";
    EXPECT_GT(entries[0]->moveWhite.highlight->color.a, 0.0f);
    viewer.UpdateMove(1, "c7c5", true);
    EXPECT_EQ(viewer.Entries()[0]->moveBlack.text->text, "c7c5");
    EXPECT_EQ(viewer.Entries()[0]->moveWhite.highlight->color.a, 0.0f)
        << "only the last move is highlighted";
    EXPECT_GT(viewer.Entries()[0]->moveBlack.highlight->color.a, 0.0f);
}

TEST_F(DisplaysTest, EvaluationTextAndBar) {
    // Scores are in hundredths of a pawn and the sign is dropped, since the side of the bar shows
    // who is ahead. From ten pawns on the decimal goes too: 1234 gives 12. Scores close to
    // 50000000 are mates, and the distance to that number is the count shown: 50000000 - 49999997
    // = 3, so M3.
    const std::pair<std::int32_t, const char*> texts[] = {
        {150, "1.5"}, {100, "1.0"},  {5, "0.0"},       {0, "0.0"},
        {1234, "12"}, {-2000, "20"}, {49999997, "M3"}, {-49999995, "M5"}};
    for (const auto& [score, text] : texts)
        EXPECT_EQ(EvalDisplay::FormatEval(score), text) << score;

    platform::Node parent;
    EvalDisplay bar(*app, parent);
    // +300 for white, white at the bottom (no board: the default orientation), black to move.
    bar.UpdateDisplay(300, "", 0, false);
    // The bar is 364 long and starts from an even split. +300 raises white's share to 0.65, which
    // is 236.6, and leaves 127.4 for black.
    EXPECT_NEAR(bar.lowerTarget, 236.6f, 1e-3);
    EXPECT_NEAR(bar.upperTarget, 127.4f, 1e-3);
    // Only the side that is ahead carries the number.
    EXPECT_TRUE(bar.lowerEvalText->active);
    EXPECT_FALSE(bar.upperEvalText->active);
    EXPECT_EQ(bar.lowerEvalText->text, "3.0");
    EXPECT_EQ(bar.bestMoveText->text, "Recommender Move: ");
    // The engine's score is from the mover's view: with white to move it is turned round.
    bar.UpdateDisplay(2000, "e2e4", 0, true);
    // The score now counts for black, and the share stops at the whole bar: 364 and 0, with no
    // negative length.
    EXPECT_FLOAT_EQ(bar.upperTarget, 364.0f);
    EXPECT_FLOAT_EQ(bar.lowerTarget, 0.0f);
    EXPECT_TRUE(bar.upperEvalText->active);
    EXPECT_EQ(bar.upperEvalText->text, "20");
    EXPECT_EQ(bar.bestMoveText->text, "Recommender Move: e2e4");
    // The parts glide there, always adding up to the full length.
    for (int i = 0; i < 400; ++i) {
        // UpdateDisplay sets only the targets; the drawn lengths move towards them a little with
        // each call here. The sum is checked at every step, so no gap or overlap may appear on the
        // way.
        bar.AnimateBar();
        EXPECT_FLOAT_EQ(bar.UpperLength() + bar.LowerLength(), 364.0f);
    }
    EXPECT_FLOAT_EQ(bar.UpperLength(), 364.0f);
}

TEST_F(DisplaysTest, EvaluationBarFollowsTheEngineOfTheController) {
    platform::Node parent;
    EvalDisplay bar(*app, parent);
    ChessEngineManager manager(*app);
    // White to move with a queen up: the evaluation search soon says white is ahead.
    manager.EvaluatePosition("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
    bar.engineManager = &manager;
    // The search runs on its own thread, so the loop waits in real time: up to 200 looks, 10 ms
    // apart, about two seconds. It ends early once the score passes 500.
    for (int i = 0; i < 200 && bar.currentEval <= 500; ++i) {
        bar.CheckForChanges();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(bar.currentEval, 500);
    EXPECT_NE(bar.currentBestMove, 0);
    // The search may still be running when the score is good enough, so it is stopped before the
    // manager goes.
    manager.chessEngine->CancelSearch();
}

TEST_F(DisplaysTest, AnEvaluationJustStartedStillStopsWithItsController) {
    // A cancel that reaches the worker before its search has begun would be lost, and the
    // controller would wait for an evaluation without end: the test would hang, so a watchdog
    // ends the process with a message instead.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The predicate covers both a wake-up without cause and a test that finishes before this
        // wait begins.
        if (!finished.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) {
            std::fprintf(stderr, "An evaluation did not stop when its controller went.\n");
            // The main thread would be stuck in the manager's destructor, so a normal failure
            // could not be reported. _Exit ends the process without running destructors, and the
            // status 1 marks the run as failed.
            std::_Exit(1);
        }
    });
    // The outcome depends on how the threads happen to interleave, so one round proves little. The
    // manager lives inside the loop because its destruction, right after the second request, is
    // what is being tested.
    for (int i = 0; i < 50; ++i) {
        ChessEngineManager manager(*app);
        manager.EvaluatePosition("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
        // A new position replaces the evaluation at once, and the screen goes right after.
        manager.EvaluatePosition("4k3/8/8/8/8/8/8/3QK3 b - - 0 1");
    }
    {
        // The flag is set under the mutex, so the watchdog cannot check it, miss the change and
        // then sleep through the notification.
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    // The watchdog uses this function's locals and must end before they do; destroying a thread
    // that is still joinable would also terminate the process.
    watchdog.join();
}

class DrawTextsTest : public TableTest,
                      public ::testing::WithParamInterface<
                          std::tuple<Position::GameState, const char*, const char*>> {};

// The state is set by hand instead of being played out, so only the way from state to texts is
// tested. The game is set up against the computer, where a draw must still show no reward.
TEST_P(DrawTextsTest, EachDrawHasItsTexts) {
    const auto [state, sub, code] = GetParam();
    Data().AiStrength = "3";
    Data().isHumanWhite = true;
    GameResultInfoDisplayManager display;
    display.chessGameDataManager = &ChessGameDataManager::Instance();
    Position position;
    position.gameState = state;
    const GameOutcome outcome = JudgeOutcome(position);
    display.UpdateDisplay(outcome, false);
    EXPECT_EQ(display.mainText, "Draw");
    EXPECT_EQ(display.subText, sub);
    EXPECT_EQ(outcome.Result(), "1/2-1/2");
    EXPECT_EQ(outcome.ReasonCode(), code);
    EXPECT_FALSE(display.rewardShown);
    EXPECT_EQ(display.rewardText, "0");
    EXPECT_EQ(GemsManager::Instance().Gems, 100);
}

// The shown text and the stored code are listed separately because they differ in their spaces:
// "Fifty Move Rule" against "FiftyMoveRule".
INSTANTIATE_TEST_SUITE_P(
    EachDraw, DrawTextsTest,
    ::testing::Values(std::make_tuple(Position::GameState::Repetition, "Repetition", "Repetition"),
                      std::make_tuple(Position::GameState::Stalemate, "Stalemate", "Stalemate"),
                      std::make_tuple(Position::GameState::InsufficientMaterial,
                                      "Insufficient Material", "InsufficientMaterial"),
                      std::make_tuple(Position::GameState::FiftyMoveRule, "Fifty Move Rule",
                                      "FiftyMoveRule")));

TEST_F(DisplaysTest, AHotSeatMateShowsTheWinnerWithoutReward) {
    Data().AiStrength = std::string(FRIEND_GAME_STRENGTH);
    Data().isHumanVsHuman = true;
    Data().isHumanWhite = true;
    GameResultInfoDisplayManager display;
    display.chessGameDataManager = &ChessGameDataManager::Instance();
    Position position;
    // The position after 1. f3 e5 2. g4 Qh4#. No state is set by hand here, so the mate has to
    // come from the position itself.
    position.LoadFEN(FEN("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"));
    const GameOutcome outcome = JudgeOutcome(position);
    display.UpdateDisplay(outcome, false);
    // With two people at one board the title names the winning colour, even though isHumanWhite is
    // set and White has lost.
    EXPECT_EQ(display.mainText, "Black Won");
    EXPECT_EQ(display.subText, "Checkmate");
    EXPECT_FALSE(display.rewardShown);
    EXPECT_EQ(outcome.Result(), "0-1");
    EXPECT_EQ(GemsManager::Instance().Gems, 100);
}

}  // namespace
}  // namespace chess::testing
