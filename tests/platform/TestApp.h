/*
 * Gives the platform tests a headless app with a bot to drive it, and folders to write in. SetUp
 * builds folder, log listener, app and bot in that order and TearDown takes them down, so a test
 * starts from a known state and shares no app with another.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Gallery.h"
#include "platform/App.h"
#include "platform/Automation.h"
#include "platform/Log.h"

namespace chess::platform::testing {

// A folder of its own for each test, removed afterwards.
inline std::filesystem::path FreshFolder() {
    // There is a current test only while one runs, so this must not be called from static setup.
    // The process id keeps parallel runs apart.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto folder =
        std::filesystem::temp_directory_path() / ("platform-" + std::to_string(::getpid()) + "-" +
                                                  info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::filesystem::path ArtifactPath(const std::string& file) {
    std::filesystem::create_directories(CHESS_ARTIFACTS_DIR);
    return std::filesystem::path(CHESS_ARTIFACTS_DIR) / file;
}

// A headless app with the gallery registered, on its own folders, with a fixed seed; log lines
// are kept instead of printed.
class HeadlessAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FreshFolder();
        // Set before the app is built, so that its first lines are caught too. It holds this
        // fixture's address, so TearDown must remove it.
        SetLogListener([this](std::string_view line) { log_.append(line).append("\n"); });
        AppConfig config;
        config.headless = true;
        config.seed = 7;
        config.folders.privateData = folder_ / "data";
        config.folders.cache = folder_ / "cache";
        config.logFileName = "chess.log";
        app_ = std::make_unique<App>(config);
        ASSERT_TRUE(app_->Ok()) << app_->Error();
        RegisterGallery(*app_);
        bot_ = std::make_unique<Automation>(*app_);
    }
    void TearDown() override {
        bot_.reset();
        app_.reset();
        SetLogListener({});
        // With an error code the removal cannot throw out of TearDown.
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    void OpenGallery() {
        ASSERT_TRUE(app_->LoadScene(GALLERY_SCENE));
        app_->Step();
    }
    std::string Text(const std::string& name) {
        // A missing node gives a text that names it, so the comparison fails with a readable
        // message.
        return bot_->ReadText(name).value_or("<no node " + name + ">");
    }

    std::filesystem::path folder_;
    std::string log_;
    std::unique_ptr<App> app_;
    std::unique_ptr<Automation> bot_;
};

}  // namespace chess::platform::testing
