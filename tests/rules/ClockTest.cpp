/*
 * Checks how a Clock charges, pauses and gives back thinking time, using a time source the test
 * moves by hand. Times are in milliseconds, though InitClock takes seconds. A turn is played by
 * advancing now and then calling NextPlayersTurn, which charges the side that was running.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "rules/Clock.h"
#include "rules/Position.h"

namespace chess {
namespace {

// Drives the clocks from a hand-moved time.
class ClockTest : public ::testing::Test {
protected:
    Stopwatch::TimeSource Now() {
        // The lambda reads now at each call, so later changes reach a clock that is already
        // running. It holds this, so the clocks must not be read after the fixture is gone.
        return [this] { return now; };
    }
    std::int64_t now = 1000000;
};

TEST_F(ClockTest, ChargesTheRunningTurnAndAddsTheIncrement) {
    Position position;
    position.InitClock(300, 2, Now());
    ASSERT_TRUE(position.useClock);
    Clock& clock = *position.clock;
    EXPECT_EQ(clock.initialTime, 300000);
    EXPECT_EQ(clock.timeIncrement, 2000);
    EXPECT_EQ(clock.reamainignTimeWhite, 300000.0f);

    // White pays 4500 and earns the increment of 2000: 300000 - 4500 + 2000 = 297500. The time
    // kept per move is the bare 4500.
    now += 4500;
    clock.NextPlayersTurn();
    EXPECT_EQ(clock.reamainignTimeWhite, 297500.0f);
    ASSERT_EQ(position.timeTakenPerMove.size(), 1u);
    EXPECT_EQ(position.timeTakenPerMove.back(), 4500.0f);
    EXPECT_FALSE(clock.whitesTurn);

    now += 1000;
    // Reading the times counts the running turn without ending it, so Black shows 300000 - 1000
    // with no increment yet.
    const auto [white, black] = clock.GetCurrentTimes();
    EXPECT_EQ(white, 297500.0f);
    EXPECT_EQ(black, 299000.0f);
}

// Each clock reads its own time source: a screen's virtual clock never reaches another game's
// clock (a second screen, a test, or a tool in the same process).
TEST_F(ClockTest, EachClockReadsItsOwnTimeSource) {
    std::int64_t other = 0;
    Position first, second, wall;
    first.InitClock(60, 0, Now());
    second.InitClock(60, 0, [&other] { return other; });
    wall.InitClock(60, 0);
    now += 7000;
    EXPECT_EQ(first.clock->GetCurrentTimes().first, 53000.0f);
    EXPECT_EQ(second.clock->GetCurrentTimes().first, 60000.0f);
    EXPECT_GT(wall.clock->GetCurrentTimes().first, 59000.0f);  // the steady clock, not `now`
    other += 2000;
    EXPECT_EQ(second.clock->GetCurrentTimes().first, 58000.0f);
}

TEST_F(ClockTest, PauseResumeAndAddTime) {
    Position position;
    position.InitClock(60, 0, Now());
    Clock& clock = *position.clock;
    clock.Pause();
    now += 5000;  // not charged while paused
    clock.Resume();
    now += 1000;
    EXPECT_EQ(clock.GetCurrentTimes().first, 59000.0f);
    // The first argument picks the side, false for Black, and a negative amount takes time away.
    clock.AddTime(false, -2500);
    EXPECT_EQ(clock.reamainignTimeBlack, 57500.0f);

    clock.StopClock();
    position.gameState = Position::GameState::Checkmate;
    clock.Resume();
    now += 3000;
    EXPECT_EQ(clock.GetCurrentTimes().first, 59000.0f);  // an ended game does not run on
}

TEST_F(ClockTest, TakeBackGivesTheTimeBack) {
    Position position;
    position.InitClock(60, 1, Now());
    Clock& clock = *position.clock;
    const char* moves[] = {"e2e4", "e7e5"};
    const std::int64_t used[] = {3000, 5000};
    for (int i = 0; i < 2; ++i) {
        // White ends at 60000 - 3000 + 1000 = 58000, Black at 60000 - 5000 + 1000 = 56000.
        now += used[i];
        position.MakeMove(test::FindMove(position, moves[i]));
        clock.NextPlayersTurn();
    }
    EXPECT_EQ(clock.reamainignTimeWhite, 58000.0f);
    EXPECT_EQ(clock.reamainignTimeBlack, 56000.0f);

    position.TakeBack(false);  // Black's e7e5
    EXPECT_EQ(position.moves.size(), 1u);
    // The 5000 used come back and the increment of 1000 is removed again: 56000 + 5000 - 1000.
    EXPECT_EQ(clock.reamainignTimeBlack, 60000.0f);
    EXPECT_FALSE(clock.whitesTurn);
    EXPECT_TRUE(clock.stopwatch.IsRunning());

    now += 2000;
    position.MakeMove(test::FindMove(position, "c7c5"));
    clock.NextPlayersTurn();
    position.TakeBack(true);  // both moves
    EXPECT_TRUE(position.moves.empty());
    EXPECT_TRUE(position.timeTakenPerMove.empty());
    EXPECT_EQ(clock.reamainignTimeWhite, 60000.0f);
    EXPECT_EQ(clock.reamainignTimeBlack, 60000.0f);
    EXPECT_TRUE(clock.whitesTurn);

    position.TakeBack(false);  // nothing left: no change
    EXPECT_TRUE(position.moves.empty());
}

}  // namespace
}  // namespace chess
