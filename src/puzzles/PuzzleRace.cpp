/*
 * Runs a race around one stored end time: streaks push it later, wrong moves pull it earlier, and
 * the seconds left are worked out from it on request. Start must come first, on the same clock
 * that SecondsLeft is later given.
 */
#include "puzzles/PuzzleRace.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"

namespace chess {

void PuzzleRace::Start(double now) {
    *this = PuzzleRace();
    running = true;
    endsAt = now + SECONDS;
}

double PuzzleRace::SecondsLeft(double now) const { return std::max(0.0, endsAt - now); }

void PuzzleRace::OnSolved() {
    ++solved;
    ++streak;
    if (streak >= STREAK_FOR_BONUS) endsAt += STREAK_BONUS;
}

void PuzzleRace::OnWrongMove() {
    endsAt -= WRONG_MOVE_COST;
    streak = 0;
}

bool PuzzleRace::Finish() {
    running = false;
    // Equalling the best score is not a new best.
    if (solved <= BestRaceScore()) return false;
    GetSettingsStore().SetInt(StoredKeys::PUZZLE_RACE_BEST, solved);
    return true;
}

PuzzleRace& CurrentRace(platform::App& app) {
    if (PuzzleRace* kept = app.Find<PuzzleRace>()) return *kept;
    return app.Keep(std::make_unique<PuzzleRace>());
}

int BestRaceScore() {
    return static_cast<int>(
        std::max<std::int64_t>(0, GetSettingsStore().GetInt(StoredKeys::PUZZLE_RACE_BEST, 0)));
}

std::string ClockText(double seconds) {
    // Rounding up shows 0:00 only once the time is gone: 59.2 seconds become 60 and read "1:00".
    const long whole = std::max(0L, static_cast<long>(std::ceil(seconds)));
    const long rest = whole % 60;
    return std::to_string(whole / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

}  // namespace chess
