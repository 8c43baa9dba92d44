#pragma once

#include <chrono>
#include <functional>

namespace chess {

// The wall clock the daily reward counts its hours on. One for the app; tests set the time.
struct RewardClock {
    static RewardClock& Instance();

    std::chrono::system_clock::time_point Now() const {
        return source ? source() : std::chrono::system_clock::now();
    }
    // Empty: the system clock.
    std::function<std::chrono::system_clock::time_point()> source;
};

}  // namespace chess
