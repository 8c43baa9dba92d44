/*
 * Appends each event as one JSON line to a file that is opened afresh for every write. The mutex
 * guards the path and the write together, so lines logged from several threads do not mix.
 */
#include "platform/Analytics.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace chess::platform {

void Analytics::SetFile(std::filesystem::path file) {
    std::lock_guard lock(mutex_);
    file_ = std::move(file);
}

std::filesystem::path Analytics::File() const {
    std::lock_guard lock(mutex_);
    return file_;
}

void Analytics::LogEvent(const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& params) {
    if (!enabled_) return;
    nlohmann::json line;
    line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    line["event"] = name;
    line["params"] = nlohmann::json::object();
    // A key given twice keeps its last value.
    for (const auto& [key, value] : params) line["params"][key] = value;
    std::lock_guard lock(mutex_);
    // Until SetFile has given a path, events are dropped silently.
    if (file_.empty()) return;
    std::ofstream out(file_, std::ios::app);
    if (!out) {
        Log("Cannot write analytics to " + file_.string());
        return;
    }
    out << line.dump() << '\n';
}

}  // namespace chess::platform
