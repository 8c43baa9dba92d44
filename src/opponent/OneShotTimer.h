#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace chess {

// Calls a function once after each requested delay, on a thread of its own. A started delay is
// never withdrawn; destroying the timer drops what is still pending and waits for a call in
// progress, so the function never runs on a destroyed owner.
class OneShotTimer {
public:
    explicit OneShotTimer(std::function<void()> onFire);
    ~OneShotTimer();
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    void Start(float seconds);
    // Number of delays that have not fired yet.
    std::size_t Pending();

private:
    void Run();

    std::function<void()> onFire_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::multiset<std::chrono::steady_clock::time_point> deadlines_;
    bool stopping_ = false;
    std::thread worker_;  // started on the first Start
};

}  // namespace chess
