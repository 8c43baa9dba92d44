#include "opponent/TimeManagement.h"

#include <algorithm>

namespace chess {

float TimeManagement::GetRecomendedTime(float currentTime, float timeIncrement, float initialTime,
                                        int moveNumber) {
    // Short of time: a small slice of what is left, but never less than 0.3.
    if (static_cast<double>(currentTime) / static_cast<double>(initialTime) < 0.1) {
        return std::max(currentTime * 0.05f, 0.3f);
    }
    float base;
    if (moveNumber <= 19) {
        base = initialTime * 0.025f;
    } else if (moveNumber <= 24) {
        base = initialTime * 0.02f;
    } else if (moveNumber <= 29) {
        base = initialTime * 0.015f;
    } else if (moveNumber <= 39) {
        base = initialTime * 0.01f;
    } else {
        base = currentTime * 0.05f;
    }
    return base + timeIncrement;
}

}  // namespace chess
