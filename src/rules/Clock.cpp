/*
 * Measures time in a stopwatch and charges it to the player whose turn it is. The stopwatch sums
 * finished stretches and adds the one still running; the clock turns that reading into remaining
 * times and switches sides in NextPlayersTurn.
 */
#include "rules/Clock.h"

#include <chrono>

#include "rules/Position.h"

namespace chess {
std::int64_t Stopwatch::Now() const {
    if (timeSource) return timeSource();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Stopwatch::Start() {
    // A second start must not move startedAt, or the time since the first would be lost.
    if (running) return;
    startedAt = Now();
    running = true;
}

void Stopwatch::Stop() {
    if (!running) return;
    accumulated += Now() - startedAt;
    running = false;
}

void Stopwatch::Reset() {
    running = false;
    accumulated = 0;
}

std::int64_t Stopwatch::ElapsedMilliseconds() const {
    return running ? accumulated + (Now() - startedAt) : accumulated;
}

Clock::Clock(std::int32_t initialTimeSeconds, std::int32_t timeIncrementSeconds, Position* owner,
             Stopwatch::TimeSource timeSource)
    : initialTime(initialTimeSeconds * 1000),
      timeIncrement(timeIncrementSeconds * 1000),
      reamainignTimeWhite(static_cast<float>(initialTimeSeconds) * 1000.0f),
      reamainignTimeBlack(static_cast<float>(initialTimeSeconds) * 1000.0f),
      position(owner) {
    stopwatch.timeSource = std::move(timeSource);
}

void Clock::Resume() {
    // Without a position the stopwatch is not started here.
    if (position != nullptr && position->gameState == Position::GameState::OnGoing)
        stopwatch.Start();
}

void Clock::NextPlayersTurn() {
    stopwatch.Stop();
    // Read before the reset below, which clears the reading. With 300000 left, 5000 used and an
    // increment of 2000, the player keeps 297000.
    const float t = RunningTurnTime();
    if (position != nullptr) position->timeTakenPerMove.push_back(t);
    float& remaining = whitesTurn ? reamainignTimeWhite : reamainignTimeBlack;
    remaining = remaining - t + static_cast<float>(timeIncrement);
    currentTimeTotal = 0;
    // Flips only after the time was charged, since whitesTurn chose whose time to change.
    whitesTurn = !whitesTurn;
    stopwatch.Reset();
    stopwatch.Start();
}

float Clock::RunningTurnTime() const {
    return currentTimeTotal + static_cast<float>(stopwatch.ElapsedMilliseconds());
}

void Clock::AddTime(bool white, float time) {
    (white ? reamainignTimeWhite : reamainignTimeBlack) += time;
}

// Changes nothing, so it can be called at any moment of a turn; a result below 0 means the time is
// used up.
std::pair<float, float> Clock::GetCurrentTimes() const {
    const float running = RunningTurnTime();
    if (whitesTurn) return {reamainignTimeWhite - running, reamainignTimeBlack};
    return {reamainignTimeWhite, reamainignTimeBlack - running};
}

}  // namespace chess
