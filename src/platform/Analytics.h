#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace chess::platform {

// The analytics stand-in: each event becomes one JSON line ({"time", "event", "params"}) appended
// to a file in the private data folder. A phone build sends them to its analytics service.
class Analytics {
public:
    void SetFile(std::filesystem::path file);
    std::filesystem::path File() const;
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    void LogEvent(const std::string& name,
                  const std::vector<std::pair<std::string, std::string>>& params = {});

private:
    mutable std::mutex mutex_;
    std::filesystem::path file_;
    bool enabled_ = true;
};

}  // namespace chess::platform
