/*
 * Posted work collects under the mutex and runs outside it.
 */
#include "platform/MainThreadQueue.h"

namespace chess::platform {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

void MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the queue and lets work call Post without deadlocking on the mutex.
        batch.swap(pending_);
    }
    for (auto& work : batch) work();
}

bool MainThreadQueue::Empty() {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace chess::platform
