#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace chess::platform {

class Node;

// Which clock a wait counts on: game time follows the time scale (0 pauses it), real time
// does not.
enum class TimeKind { Game, Real };

// A timed routine written as a C++20 coroutine:
//
//     Routine Blink(Node* light) {
//         for (;;) { light->active = !light->active; co_await WaitSeconds(0.5f); }
//     }
//     app.routines.Start(light, Blink(light));
//
// It runs at once up to its first wait. Pass what it needs as parameters (they are copied into
// the coroutine); a lambda's captures are not kept alive by the coroutine.
class Routine {
public:
    struct promise_type {
        enum class Wait { None, Seconds, Frame, Until };
        Wait wait = Wait::None;
        TimeKind clock = TimeKind::Game;
        float remaining = 0.0f;
        std::function<bool()> until;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

struct WaitAwaiter {
    Routine::promise_type::Wait wait;
    TimeKind clock;
    float seconds;
    std::function<bool()> until;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) {
        auto& promise = handle.promise();
        promise.wait = wait;
        promise.clock = clock;
        promise.remaining = seconds;
        promise.until = std::move(until);
    }
    void await_resume() const noexcept {}
};

// Waits: seconds of game time, seconds of real time, one frame, until a condition holds
// (tested once a frame).
inline WaitAwaiter WaitSeconds(float seconds) {
    return {Routine::promise_type::Wait::Seconds, TimeKind::Game, seconds, {}};
}
inline WaitAwaiter WaitRealSeconds(float seconds) {
    return {Routine::promise_type::Wait::Seconds, TimeKind::Real, seconds, {}};
}
inline WaitAwaiter NextFrame() {
    return {Routine::promise_type::Wait::Frame, TimeKind::Game, 0.0f, {}};
}
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {Routine::promise_type::Wait::Until, TimeKind::Game, 0.0f, std::move(condition)};
}

// Waits end when less than this is left, so that sums of frame times that should meet a wait
// exactly (30 frames of 1/60 s for 0.5 s) do not miss it by a rounding error.
inline constexpr float TIME_EPSILON = 1e-4f;

// Identifies a started routine, to stop just that one.
using RoutineId = uint64_t;

// Runs timed routines on the main thread, once a frame. Each routine has an owner: a node (it
// stops when the node is destroyed) or any object (stopped with StopAll). Routines are bound to
// the scene that was active when they started and stop with it, unless started as persistent
// (for the app-wide objects).
class Routines {
public:
    Routines();
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    RoutineId Start(const void* owner, Routine routine);
    RoutineId Start(const Node& owner, Routine routine);
    // Calls action once after a wait.
    RoutineId After(const void* owner, float seconds, TimeKind clock, std::function<void()> action);
    RoutineId After(const Node& owner, float seconds, TimeKind clock, std::function<void()> action);
    // Calls action every interval (first after one interval) while it returns true.
    RoutineId Every(const void* owner, float interval, TimeKind clock,
                    std::function<bool()> action);
    RoutineId Every(const Node& owner, float interval, TimeKind clock,
                    std::function<bool()> action);
    // Calls action every frame with that frame's game and real time, while it returns true.
    RoutineId EveryFrame(const void* owner,
                         std::function<bool(float gameDelta, float realDelta)> action);
    RoutineId EveryFrame(const Node& owner,
                         std::function<bool(float gameDelta, float realDelta)> action);

    void Stop(RoutineId id);
    void StopAll(const void* owner);
    bool IsRunning(RoutineId id) const;
    size_t Count(const void* owner) const;

    // Routines started from now on outlive scenes (until persistent is set false again).
    void SetPersistent(bool persistent) { persistent_ = persistent; }
    void StopSceneRoutines();
    void StopEverything();

    void Tick(float gameDelta, float realDelta);

private:
    struct Entry;
    static std::unique_ptr<Entry> AfterEntry(float seconds, TimeKind clock,
                                             std::function<void()> action);
    static std::unique_ptr<Entry> EveryEntry(float interval, TimeKind clock,
                                             std::function<bool()> action);
    static std::unique_ptr<Entry> FrameEntry(std::function<bool(float, float)> action);
    RoutineId Add(const void* owner, std::weak_ptr<void> token, bool hasToken,
                  std::unique_ptr<Entry> entry);
    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 1;
    bool persistent_ = false;
    bool ticking_ = false;
};

}  // namespace chess::platform
