/*
 * Keeps a list of timed entries and advances them once per Tick: coroutines, one-off delays,
 * repeating intervals and per-frame callbacks. Start, After, Every and EveryFrame build an Entry
 * and pass it to Add, which gives it an id and runs a coroutine to its first wait. Stopping sets a
 * flag; Tick skips flagged entries and erases them once its loop is over, so a callback can stop
 * itself or others. An entry whose node owner is gone is treated as stopped too.
 */
#include "platform/Routines.h"

#include <algorithm>

#include "platform/Node.h"

namespace chess::platform {

// One scheduled routine; kind decides which fields count. A coroutine keeps its wait in its
// promise, so clock, interval and remaining serve only After and Every. The entry owns the
// coroutine frame and destroys it along with itself.
struct Routines::Entry {
    RoutineId id = 0;
    const void* owner = nullptr;
    std::weak_ptr<void> token;
    bool hasToken = false;
    bool persistent = false;
    bool stopped = false;
    // Either a coroutine or a callback.
    Routine::Handle coroutine;
    enum class Kind { Coroutine, After, Every, Frame } kind = Kind::Coroutine;
    TimeKind clock = TimeKind::Game;
    float interval = 0.0f;
    float remaining = 0.0f;
    std::function<void()> once;
    std::function<bool()> repeat;
    std::function<bool(float, float)> frame;

    ~Entry() {
        if (coroutine) coroutine.destroy();
    }
    // An empty weak_ptr also reports expired, so hasToken is needed to tell an owner without a
    // token from a node that is gone.
    bool OwnerGone() const { return hasToken && token.expired(); }
};

Routines::Routines() = default;
Routines::~Routines() { StopEverything(); }

RoutineId Routines::Add(const void* owner, std::weak_ptr<void> token, bool hasToken,
                        std::unique_ptr<Entry> entry) {
    entry->id = nextId_++;
    entry->owner = owner;
    entry->token = std::move(token);
    entry->hasToken = hasToken;
    // Fixed at this moment: a later SetPersistent does not change entries already added.
    entry->persistent = persistent_;
    const RoutineId id = entry->id;
    // The coroutine may start further routines while it runs, which can move the vector's storage;
    // the heap entry behind raw stays where it is.
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));
    if (raw->kind == Entry::Kind::Coroutine) {
        // Run to the first wait now, as a started routine does.
        raw->coroutine.resume();
        if (raw->coroutine.done()) raw->stopped = true;
    }
    return id;
}

// A node passed as a pointer lands here too and gets no token; only the overloads taking a
// reference end with the node. An empty routine returns 0, which is no real id because ids start
// at 1.
RoutineId Routines::Start(const void* owner, Routine routine) {
    auto entry = std::make_unique<Entry>();
    entry->coroutine = routine.Release();
    if (!entry->coroutine) return 0;
    return Add(owner, {}, false, std::move(entry));
}

RoutineId Routines::Start(const Node& owner, Routine routine) {
    auto entry = std::make_unique<Entry>();
    entry->coroutine = routine.Release();
    if (!entry->coroutine) return 0;
    return Add(&owner, owner.AliveToken(), true, std::move(entry));
}

std::unique_ptr<Routines::Entry> Routines::AfterEntry(float seconds, TimeKind clock,
                                                      std::function<void()> action) {
    auto entry = std::make_unique<Entry>();
    entry->kind = Entry::Kind::After;
    entry->clock = clock;
    entry->remaining = seconds;
    entry->once = std::move(action);
    return entry;
}

std::unique_ptr<Routines::Entry> Routines::EveryEntry(float interval, TimeKind clock,
                                                      std::function<bool()> action) {
    auto entry = std::make_unique<Entry>();
    entry->kind = Entry::Kind::Every;
    entry->clock = clock;
    entry->interval = interval;
    entry->remaining = interval;
    entry->repeat = std::move(action);
    return entry;
}

std::unique_ptr<Routines::Entry> Routines::FrameEntry(std::function<bool(float, float)> action) {
    auto entry = std::make_unique<Entry>();
    entry->kind = Entry::Kind::Frame;
    entry->frame = std::move(action);
    return entry;
}

RoutineId Routines::After(const void* owner, float seconds, TimeKind clock,
                          std::function<void()> action) {
    return Add(owner, {}, false, AfterEntry(seconds, clock, std::move(action)));
}

RoutineId Routines::After(const Node& owner, float seconds, TimeKind clock,
                          std::function<void()> action) {
    return Add(&owner, owner.AliveToken(), true, AfterEntry(seconds, clock, std::move(action)));
}

RoutineId Routines::Every(const void* owner, float interval, TimeKind clock,
                          std::function<bool()> action) {
    return Add(owner, {}, false, EveryEntry(interval, clock, std::move(action)));
}

RoutineId Routines::Every(const Node& owner, float interval, TimeKind clock,
                          std::function<bool()> action) {
    return Add(&owner, owner.AliveToken(), true, EveryEntry(interval, clock, std::move(action)));
}

RoutineId Routines::EveryFrame(const void* owner, std::function<bool(float, float)> action) {
    return Add(owner, {}, false, FrameEntry(std::move(action)));
}

RoutineId Routines::EveryFrame(const Node& owner, std::function<bool(float, float)> action) {
    return Add(&owner, owner.AliveToken(), true, FrameEntry(std::move(action)));
}

// The entry and what its callback captured stay until they are erased later, since Stop may be
// called from inside that very callback.
void Routines::Stop(RoutineId id) {
    for (auto& entry : entries_) {
        if (entry->id == id) entry->stopped = true;
    }
}

void Routines::StopAll(const void* owner) {
    for (auto& entry : entries_) {
        if (entry->owner == owner) entry->stopped = true;
    }
}

bool Routines::IsRunning(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const auto& entry) {
        // A stopped or orphaned entry can stay in the list until a Tick erases it, so being found
        // is not enough.
        return entry->id == id && !entry->stopped && !entry->OwnerGone();
    });
}

size_t Routines::Count(const void* owner) const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [owner](const auto& entry) {
            return entry->owner == owner && !entry->stopped && !entry->OwnerGone();
        }));
}

void Routines::StopSceneRoutines() {
    for (auto& entry : entries_) {
        if (!entry->persistent) entry->stopped = true;
    }
}

void Routines::StopEverything() {
    for (auto& entry : entries_) entry->stopped = true;
    // During a tick the entry now running must outlive its own callback, so Tick does the erasing
    // instead.
    if (!ticking_) entries_.clear();
}

void Routines::Tick(float gameDelta, float realDelta) {
    // Routines started during this tick wait for the next one; index loop because the
    // vector may grow while callbacks run.
    ticking_ = true;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* entry = entries_[i].get();
        if (entry->stopped) continue;
        // Tested right before each entry's turn, so a node destroyed by an earlier callback in
        // this tick gets no further calls.
        if (entry->OwnerGone()) {
            entry->stopped = true;
            continue;
        }
        const float delta = entry->clock == TimeKind::Real ? realDelta : gameDelta;
        switch (entry->kind) {
            case Entry::Kind::Coroutine: {
                auto& promise = entry->coroutine.promise();
                bool ready = true;
                if (promise.wait == Routine::promise_type::Wait::Seconds) {
                    promise.remaining -= promise.clock == TimeKind::Real ? realDelta : gameDelta;
                    ready = promise.remaining <= TIME_EPSILON;
                } else if (promise.wait == Routine::promise_type::Wait::Until) {
                    ready = !promise.until || promise.until();
                }
                if (!ready) break;
                // Cleared before resuming, because the next co_await stores its own wait in the
                // promise during resume and a later reset would wipe it out.
                promise.wait = Routine::promise_type::Wait::None;
                entry->coroutine.resume();
                if (entry->coroutine.done()) entry->stopped = true;
                break;
            }
            case Entry::Kind::After:
                entry->remaining -= delta;
                if (entry->remaining <= TIME_EPSILON) {
                    // Marked first, so IsRunning already answers false inside the action.
                    entry->stopped = true;
                    auto action = std::move(entry->once);
                    action();
                }
                break;
            case Entry::Kind::Every:
                entry->remaining -= delta;
                if (entry->remaining <= TIME_EPSILON) {
                    // Adding the interval keeps the beat: at 0.5 s, an overshoot to -0.1 leaves
                    // 0.4 to wait.
                    entry->remaining += entry->interval;
                    // After a long frame the missed beats are dropped, not made up: -1.1 + 0.5 =
                    // -0.6 is still due, so a full 0.5 is set and the action runs once.
                    if (entry->remaining <= TIME_EPSILON) entry->remaining = entry->interval;
                    // Entries live on the heap and are only erased after the loop, so the
                    // callback may start or stop routines (itself included) safely.
                    if (!entry->repeat()) entry->stopped = true;
                }
                break;
            case Entry::Kind::Frame:
                if (!entry->frame(gameDelta, realDelta)) entry->stopped = true;
                break;
        }
    }
    ticking_ = false;
    // Also catches entries whose node was destroyed after their turn had passed.
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) {
        return entry->stopped || entry->OwnerGone();
    });
}

}  // namespace chess::platform
