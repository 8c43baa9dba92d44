#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace chess::platform {

// Work that other threads (engine output, HTTP completions) hand to the main thread. The app
// runs what was posted at the start of the next frame, in posting order.
class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Runs everything posted before the call; work posted meanwhile waits for the next call.
    void RunPending();
    bool Empty();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace chess::platform
