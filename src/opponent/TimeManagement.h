#pragma once

namespace chess {

// A time-allocation rule for games with a clock: how many seconds to think about the next move.
// Kept for engine front ends; the game itself plays on fixed random limits.
class TimeManagement {
public:
    // currentTime, timeIncrement and initialTime in the same unit; the result is in that unit
    // too (seconds when given seconds).
    static float GetRecomendedTime(float currentTime, float timeIncrement, float initialTime,
                                   int moveNumber);
};

}  // namespace chess
