#include "opponent/OneShotTimer.h"

#include <cmath>
#include <utility>

namespace chess {

OneShotTimer::OneShotTimer(std::function<void()> onFire) : onFire_(std::move(onFire)) {}

OneShotTimer::~OneShotTimer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void OneShotTimer::Start(float seconds) {
    // A delay that is not a number or too long to represent fires never in practice.
    if (std::isnan(seconds) || seconds > 1e9f) seconds = 1e9f;
    if (seconds < 0.0f) seconds = 0.0f;
    auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds));
    {
        std::lock_guard lock(mutex_);
        deadlines_.insert(std::chrono::steady_clock::now() + delay);
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
}

std::size_t OneShotTimer::Pending() {
    std::lock_guard lock(mutex_);
    return deadlines_.size();
}

void OneShotTimer::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (deadlines_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto next = *deadlines_.begin();
        if (std::chrono::steady_clock::now() < next) {
            wake_.wait_until(lock, next);
            continue;
        }
        deadlines_.erase(deadlines_.begin());
        // The call happens under the lock, so the destructor waits for it to finish.
        onFire_();
    }
}

}  // namespace chess
