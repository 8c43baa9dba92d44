// The library face of the engine: a command queue served by one engine thread.
#include "AndroidAi.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "UciEngine.h"

namespace {

std::atomic<HostOutFunc> gCallback{nullptr};
thread_local bool tInCallback = false;

void Deliver(const std::string& line) {
  HostOutFunc f = gCallback.load(std::memory_order_acquire);
  if (!f) return;
  tInCallback = true;
  f(line.c_str());
  tInCallback = false;
}

// One engine per process. Held by pointer and never destroyed at exit, so that a host that never
// calls tl_shutdown does not trip over a joinable thread during static destruction.
struct Host {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::string> queue;
  std::thread thread;
  bool running = false;  // accepting commands

  void Loop() {
    aai::UciEngine engine(Deliver);
    for (;;) {
      std::string cmd;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return !queue.empty(); });
        cmd = std::move(queue.front());
        queue.pop_front();
      }
      // A leading NUL marks an echo request (a command line never holds a NUL).
      if (!cmd.empty() && cmd[0] == '\0') {
        Deliver(cmd.substr(1));
        continue;
      }
      if (!engine.Command(cmd)) break;
    }
    std::lock_guard<std::mutex> lock(mutex);
    running = false;
    queue.clear();
  }

  void Push(std::string cmd) {
    // After "quit" nothing more is accepted, so that tl_init right after it starts afresh.
    const size_t b = cmd.find_first_not_of(" \t");
    const bool quit = b != std::string::npos && cmd.compare(b, 4, "quit") == 0 &&
                      (cmd.size() == b + 4 || cmd[b + 4] == ' ' || cmd[b + 4] == '\t');
    std::lock_guard<std::mutex> lock(mutex);
    if (!running) return;
    queue.push_back(std::move(cmd));
    if (quit) running = false;
    wake.notify_one();
  }
};

Host& TheHost() {
  static Host* host = new Host;
  return *host;
}

std::mutex gLifecycleMutex;

}  // namespace

extern "C" {

void tl_setHostOutFuncPtr(HostOutFunc callback) { gCallback.store(callback, std::memory_order_release); }

void tl_init(void) {
  std::lock_guard<std::mutex> life(gLifecycleMutex);
  Host& h = TheHost();
  {
    std::lock_guard<std::mutex> lock(h.mutex);
    if (h.running) return;
  }
  if (h.thread.joinable()) h.thread.join();  // a loop that ended on "quit"
  std::lock_guard<std::mutex> lock(h.mutex);
  h.running = true;
  h.thread = std::thread([&h] { h.Loop(); });
}

void tl_cmd(const char* command) {
  if (!command) return;
  std::string line(command);
  if (line.find('\0') != std::string::npos) return;
  // One command per call: anything after a line break is dropped.
  const size_t nl = line.find_first_of("\r\n");
  if (nl != std::string::npos) line.resize(nl);
  TheHost().Push(std::move(line));
}

void tl_echo(const char* text) {
  if (!text) return;
  TheHost().Push(std::string(1, '\0') + text);
}

void tl_shutdown(void) {
  if (tInCallback) {
    // Called from our own callback on an engine thread: ask the loop to end, it cannot be
    // joined from here; a later tl_shutdown or tl_init from the host collects the thread.
    TheHost().Push("quit");
    return;
  }
  std::lock_guard<std::mutex> life(gLifecycleMutex);
  Host& h = TheHost();
  if (!h.thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(h.mutex);
    if (h.running) {
      h.queue.clear();
      h.queue.push_back("quit");
      h.wake.notify_one();
    }
  }
  h.thread.join();
  std::lock_guard<std::mutex> lock(h.mutex);
  h.running = false;
  h.queue.clear();
}

}  // extern "C"
