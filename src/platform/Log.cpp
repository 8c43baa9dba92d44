/*
 * Log lines go to an optional file and to either a listener or standard error. All functions share
 * one LogState and hold its mutex throughout, so lines from different threads do not mix and the
 * file cannot change in mid-line.
 */
#include "platform/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>

namespace chess::platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    std::filesystem::path path;
    std::function<void(std::string_view)> listener;
};

// Built on first use, so logging also works during static initialisation.
LogState& State() {
    static LogState state;
    return state;
}

std::string TimeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The remainder is the part within the second: 5123 ms gives 123.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return buffer;
}

}  // namespace

void Log(std::string_view line) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file.is_open()) {
        state.file << TimeStamp() << ' ' << line << '\n';
        // Flushed per line, so the latest lines survive a crash.
        state.file.flush();
    }
    if (state.listener) {
        // Runs with the mutex held, so a listener must not call Log or the other functions here.
        state.listener(line);
    } else {
        // A string_view need not end in a null, hence the explicit length.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

bool OpenLogFile(const std::filesystem::path& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file.is_open()) state.file.close();
    // Cleared first, so a failed open leaves LogFilePath empty.
    state.path.clear();
    if (path.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    state.file.open(path, std::ios::app);
    if (!state.file.is_open()) return false;
    state.path = path;
    return true;
}

std::filesystem::path LogFilePath() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.path;
}

void SetLogListener(std::function<void(std::string_view)> listener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.listener = std::move(listener);
}

}  // namespace chess::platform
