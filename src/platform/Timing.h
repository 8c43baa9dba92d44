#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace chess::platform {

// Milliseconds since Start (or construction), from the monotonic clock.
class Stopwatch {
public:
    Stopwatch() { Start(); }
    void Start() { start_ = std::chrono::steady_clock::now(); }
    int64_t ElapsedMilliseconds() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start_)
            .count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// Calls a function once, on its own thread, after a delay, unless cancelled first. Used to stop
// a timed search by setting its cancel flags; the function must be safe to run on another thread.
// Destruction cancels and waits.
class OneShotTimer {
public:
    OneShotTimer() = default;
    ~OneShotTimer() { Cancel(); }
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    // Replaces a pending call.
    void Start(std::chrono::milliseconds delay, std::function<void()> action);
    void Cancel();

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool cancelled_ = false;
    std::thread thread_;
};

// One background thread that runs queued jobs in order. Destruction finishes the queued jobs
// and joins.
class Worker {
public:
    Worker();
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Post(std::function<void()> job);
    // Blocks until every job posted so far has run.
    void Drain();

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace chess::platform
