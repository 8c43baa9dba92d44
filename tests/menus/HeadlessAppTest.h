#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "persistence/ChessGameDataManager.h"
#include "persistence/CoordinatesManager.h"
#include "persistence/HighlightLastMoveManager.h"
#include "persistence/LegalMovesManager.h"
#include "persistence/SoundSettingsManager.h"
#include "persistence/SqlHelper.h"
#include "persistence/StoredSettings.h"
#include "persistence/VibrationManager.h"
#include "platform/App.h"
#include "platform/Automation.h"
#include "rewards/GemsManager.h"
#include "rules/AppFolders.h"

namespace chess::testing {

// A headless app on a private data folder of its own. The run's database, settings store and
// the holders that read them start over on that folder, as on a fresh installation.
class HeadlessAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = GetAppFolders();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) c = (c == '/' ? '_' : c);
        folder_ = std::filesystem::temp_directory_path() /
                  ("chess-menus-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ResetStores();
        StartApp();
    }

    void TearDown() override {
        StopApp();
        SqlHelper::Close();
        CloseSettingsStore();
        SetAppFolders(previous_);
        std::filesystem::remove_all(folder_);
    }

    // Points the core at the test folder and reloads everything that caches stored values.
    void ResetStores() {
        AppFolders folders = previous_;
        folders.privateData = folder_;
        folders.cache = folder_ / "cache";
        SetAppFolders(folders);
        SqlHelper::Close();
        CloseSettingsStore();
        GemsManager::Instance().Reload();
        CoordinatesManager::Instance().Reload();
        HighlightLastMoveManager::Instance().Reload();
        LegalMovesManager::Instance().Reload();
        VibrationManager::Instance().Reload();
        SoundSettingsManager::Instance().Reload();
        ChessGameDataManager::Instance().ClearData();
    }

    void StartApp() {
        platform::AppConfig config;
        config.headless = true;
        config.audio = false;
        config.seed = 7;
        config.logFileName.clear();
        config.folders.privateData = folder_;
        config.folders.cache = folder_ / "cache";
        app = std::make_unique<platform::App>(config);
        ASSERT_TRUE(app->Ok()) << app->Error();
        automation = std::make_unique<platform::Automation>(*app);
    }

    void StopApp() {
        automation.reset();
        app.reset();
    }

    // Taps a node by name or path and fails the test, with the tree around it, when it cannot.
    void Tap(const std::string& name) {
        std::string error;
        ASSERT_TRUE(automation->TapNode(name, &error)) << error << "\n"
                                                       << automation->DescribeAround(name);
    }

    std::string Read(const std::string& name) const {
        return automation->ReadText(name).value_or("<missing>");
    }

    const std::filesystem::path& Folder() const { return folder_; }

    std::unique_ptr<platform::App> app;
    std::unique_ptr<platform::Automation> automation;

private:
    AppFolders previous_;
    std::filesystem::path folder_;
};

}  // namespace chess::testing
