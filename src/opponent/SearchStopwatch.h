#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace chess {

// The stopwatch of a search: started and stopped by the search thread, read by the screen
// thread for display. Lock-free; a reader sees either the running or the final time.
class SearchStopwatch {
public:
    void Restart() {
        stoppedNanoseconds_.store(0, std::memory_order_relaxed);
        startNanoseconds_.store(Now(), std::memory_order_release);
    }
    void Stop() {
        std::int64_t start = startNanoseconds_.load(std::memory_order_relaxed);
        if (start == 0) return;
        stoppedNanoseconds_.store(Now() - start, std::memory_order_relaxed);
        startNanoseconds_.store(0, std::memory_order_release);
    }
    bool IsRunning() const { return startNanoseconds_.load(std::memory_order_acquire) != 0; }
    std::int64_t ElapsedMilliseconds() const {
        std::int64_t start = startNanoseconds_.load(std::memory_order_acquire);
        std::int64_t nanoseconds =
            start != 0 ? Now() - start : stoppedNanoseconds_.load(std::memory_order_relaxed);
        return nanoseconds / 1000000;
    }

private:
    static std::int64_t Now() {
        // Offset by one so that a start at the clock's epoch cannot read as "stopped".
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                   .count() +
               1;
    }

    std::atomic<std::int64_t> startNanoseconds_{0};  // 0 while stopped
    std::atomic<std::int64_t> stoppedNanoseconds_{0};
};

}  // namespace chess
