#pragma once

#include <set>
#include <string>

#include "platform/App.h"

namespace chess {

// A puzzle race: three minutes on a clock, pool puzzles from 800 upwards that grow harder with
// each one solved. A wrong move costs 10 seconds and ends the streak; from the third puzzle
// solved in a row each one gives 3 seconds back. The score is the number solved; the best
// score is kept in the settings store. Kept by the app while the race runs across the puzzle
// screens it loads, on the game clock.
struct PuzzleRace {
    static constexpr double SECONDS = 180.0;
    static constexpr double WRONG_MOVE_COST = 10.0;
    static constexpr double STREAK_BONUS = 3.0;
    static constexpr int STREAK_FOR_BONUS = 3;
    static constexpr int FIRST_RATING = 800;
    static constexpr int RATING_STEP = 100;

    void Start(double now);
    double SecondsLeft(double now) const;
    // The rating the next puzzle is drawn nearest to.
    int Target() const { return FIRST_RATING + RATING_STEP * solved; }
    void OnSolved();
    void OnWrongMove();
    // Ends the race and stores its score when it is the best; true when it is.
    bool Finish();

    bool running = false;
    double endsAt = 0.0;
    int solved = 0;
    int streak = 0;
    // The puzzles drawn in this race.
    std::set<std::string> drawn;
};

PuzzleRace& CurrentRace(platform::App& app);
// The best score stored, 0 before the first race.
int BestRaceScore();
// "2:41": minutes and seconds, rounded up, never below 0:00.
std::string ClockText(double seconds);

}  // namespace chess
