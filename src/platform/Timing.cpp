/*
 * Runs work on background threads: one delayed call that can be cancelled, and a queue whose jobs
 * run one at a time. In both, state shared with the thread changes under the mutex, and a
 * condition variable wakes the thread to look at it. Neither holds the mutex while the caller's
 * function runs, so a job may post more jobs.
 */
#include "platform/Timing.h"

namespace chess::platform {

void OneShotTimer::Start(std::chrono::milliseconds delay, std::function<void()> action) {
    // Joins the old thread first: assigning over a joinable std::thread would end the program.
    Cancel();
    std::lock_guard lock(mutex_);
    cancelled_ = false;
    thread_ = std::thread([this, delay, action = std::move(action)] {
        std::unique_lock wait(mutex_);
        if (wake_.wait_for(wait, delay, [this] { return cancelled_; })) return;
        wait.unlock();
        action();
    });
}

void OneShotTimer::Cancel() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

Worker::Worker() : thread_([this] { Loop(); }) {}

Worker::~Worker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Worker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void Worker::Drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void Worker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping with nothing left
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before unlocking, so that Drain does not take an empty queue for finished work.
        busy_ = true;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace chess::platform
