/*
 * These helpers let a test drive the engine bridge and see what comes back. One names a library
 * beside the running test binary, one opens the double there and resolves its control functions,
 * and one subscribes to the plugin's result event. Result texts are stored under a mutex, so the
 * test thread can wait for a count while they arrive on another thread. The double has to be
 * opened before its function pointers are called, and a collector has to go before the plugin it
 * subscribed to, because its destructor calls into it.
 */
#pragma once

// Shared helpers of the native engine bridge tests: the stand-in library's control functions and
// a collector for result events.
#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "opponent/ChessAiPlugin.h"

namespace chess::testing {

inline std::string BinFolderFile(const char* name) {
    return (std::filesystem::canonical("/proc/self/exe").parent_path() / name).string();
}

// The test double, opened by the same path as the bridge so both share one copy.
struct ChessAiDouble {
    void* handle = nullptr;
    const char* (*commands)() = nullptr;
    void (*reset)() = nullptr;
    void (*setScript)(const char*) = nullptr;
    void (*emit)(const char*) = nullptr;
    int (*inits)() = nullptr;
    int (*shutdowns)() = nullptr;

    static std::string Path() { return BinFolderFile("libchess-ai-double.so"); }
    // False when the library or one of the six symbols is missing, so a test can assert on it
    // before calling through a null pointer.
    bool Open() {
        handle = dlopen(Path().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) return false;
        commands = reinterpret_cast<const char* (*)()>(dlsym(handle, "double_commands"));
        reset = reinterpret_cast<void (*)()>(dlsym(handle, "double_reset"));
        setScript = reinterpret_cast<void (*)(const char*)>(dlsym(handle, "double_setScript"));
        emit = reinterpret_cast<void (*)(const char*)>(dlsym(handle, "double_emit"));
        inits = reinterpret_cast<int (*)()>(dlsym(handle, "double_inits"));
        shutdowns = reinterpret_cast<int (*)()>(dlsym(handle, "double_shutdowns"));
        return commands && reset && setScript && emit && inits && shutdowns;
    }
    // The commands received since the last call.
    std::vector<std::string> TakeCommands() {
        std::vector<std::string> out;
        std::istringstream in(commands());
        for (std::string line; std::getline(in, line);) out.push_back(line);
        // The double hands out its whole log, one command a line, and seen skips what earlier
        // calls returned. The log may only grow between two calls, or the range would start past
        // its end.
        std::vector<std::string> fresh(out.begin() + static_cast<long>(seen), out.end());
        seen = out.size();
        return fresh;
    }
    size_t seen = 0;
};

// Collects the texts of ResultEvent raises, from whatever thread they come.
struct ResultCollector {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> results;
    ChessAiPlugin* plugin = nullptr;
    ResultEventSource::Token token = 0;

    void Subscribe(ChessAiPlugin& bridge) {
        plugin = &bridge;
        token = bridge.ResultEvent.Subscribe([this](const std::string& r) {
            std::lock_guard<std::mutex> lock(mutex);
            results.push_back(r);
            arrived.notify_all();
        });
    }
    ~ResultCollector() {
        // A zero token means Subscribe was not called, and plugin is still null then.
        if (token) plugin->ResultEvent.Unsubscribe(token);
    }
    // n is the total since Subscribe, not the number of new results. The predicate is tested under
    // the lock before sleeping, so results that came earlier count too; false means the time ran
    // out.
    bool WaitForCount(size_t n, int seconds = 30) {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(seconds),
                                [&] { return results.size() >= n; });
    }
    // Returns a copy, so the caller can index it without the lock while more results arrive.
    std::vector<std::string> Results() {
        std::lock_guard<std::mutex> lock(mutex);
        return results;
    }
};

}  // namespace chess::testing
