#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>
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

    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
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

// Each test gets a private data folder of its own; the run's database and settings store are
// closed around it so they open on the fresh folder.
class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = GetAppFolders();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) c = c == '/' ? '_' : c;
        folder_ = std::filesystem::temp_directory_path() /
                  ("chess-persistence-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        AppFolders folders = previous_;
        folders.privateData = folder_;
        folders.cache = folder_ / "cache";
        SetAppFolders(folders);
        SqlHelper::Close();
        CloseSettingsStore();
    }

    void TearDown() override {
        SqlHelper::Close();
        CloseSettingsStore();
        SetAppFolders(previous_);
        std::filesystem::remove_all(folder_);
    }

    const std::filesystem::path& Folder() const { return folder_; }

private:
    AppFolders previous_;
    std::filesystem::path folder_;
};

}  // namespace chess::testing
