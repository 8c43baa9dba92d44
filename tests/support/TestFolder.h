#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "persistence/SqlHelper.h"
#include "persistence/StoredSettings.h"
#include "rules/AppFolders.h"
#include "rules/DevLog.h"

namespace chess::testing {

// Collects developer log lines while it lives.
class LogCapture {
public:
    LogCapture() {
        SetDevLogSink([this](std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        });
    }
    ~LogCapture() { SetDevLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // Every line, each ended by a newline: for failure messages.
    std::string Text() const {
        std::string text;
        for (const std::string& line : Lines()) text.append(line).append("\n");
        return text;
    }
    bool Contains(std::string_view text) const {
        for (const std::string& line : Lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::size_t Count(std::string_view line) const {
        std::size_t count = 0;
        for (const std::string& each : Lines()) count += each == line ? 1 : 0;
        return count;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// A fresh private data folder for the running test, named after it, so tests of one run never
// share stored data. While it lives the core's private data and cache folders point into it;
// the run's players database and settings store are closed on both ends, so they open on the
// folder in use.
class TestFolder {
public:
    explicit TestFolder(const std::string& kind) : previous_(GetAppFolders()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) c = c == '/' ? '_' : c;
        folder_ = std::filesystem::temp_directory_path() /
                  ("chess-" + kind + "-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        AppFolders folders = previous_;
        folders.privateData = folder_;
        folders.cache = Cache();
        SetAppFolders(folders);
        CloseStores();
    }
    ~TestFolder() {
        CloseStores();
        SetAppFolders(previous_);
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return folder_; }
    std::filesystem::path Cache() const { return folder_ / "cache"; }

    // The next use of the database or the settings store opens its file again, as a later run
    // of the game would.
    static void CloseStores() {
        SqlHelper::Close();
        CloseSettingsStore();
    }

private:
    AppFolders previous_;
    std::filesystem::path folder_;
};

}  // namespace chess::testing
