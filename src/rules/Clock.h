#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace chess {

class Position;

// A monotonic stopwatch in whole milliseconds: start, stop (keeping the reading), reset.
class Stopwatch {
public:
    // Milliseconds now, on a monotonic scale.
    using TimeSource = std::function<std::int64_t()>;

    void Start();
    void Stop();
    void Reset();  // reading 0, stopped
    bool IsRunning() const { return running; }
    std::int64_t ElapsedMilliseconds() const;

    // Where this stopwatch reads the time: the steady clock when empty (a screen may give its
    // virtual clock). Given before the stopwatch first runs.
    TimeSource timeSource;

private:
    std::int64_t Now() const;
    bool running = false;
    std::int64_t startedAt = 0;
    std::int64_t accumulated = 0;
};

// The chess clock of a game: each player's remaining time, the running turn charged to the player
// whose turn it is, the increment added after each move, and the time of every move appended to
// the position's timeTakenPerMove. Times are milliseconds. It never stops by itself at 0.
class Clock {
public:
    // Both times in whole seconds; the time source as the stopwatch's.
    Clock(std::int32_t initialTime, std::int32_t timeIncrement, Position* position,
          Stopwatch::TimeSource timeSource = {});

    void StartClock() { stopwatch.Start(); }
    void StopClock() { stopwatch.Stop(); }
    void Pause() { stopwatch.Stop(); }
    // The running turn starts again from nothing.
    void ResetClock() {
        stopwatch.Reset();
        currentTimeTotal = 0;
    }
    // Starts the stopwatch only while the game is on.
    void Resume();
    // Ends the running turn: records its time, charges it, adds the increment, switches sides.
    void NextPlayersTurn();
    void AddTime(bool white, float time);
    // (White, Black) remaining, the running turn subtracted from the side whose turn it is.
    std::pair<float, float> GetCurrentTimes() const;

    std::int32_t initialTime;
    std::int32_t timeIncrement;
    float reamainignTimeWhite;
    float reamainignTimeBlack;
    Position* position;          // not owned
    float currentTimeTotal = 0;  // time of the running turn used before the stopwatch ran
    // The running turn so far: currentTimeTotal and the stopwatch.
    float RunningTurnTime() const;
    bool whitesTurn = true;
    Stopwatch stopwatch;
};

}  // namespace chess
