#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "menus/HeadlessAppTest.h"
#include "persistence/LocalDateTime.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "platform/App.h"
#include "rewards/DailyRewards.h"
#include "rewards/GemsManager.h"
#include "rewards/RewardClock.h"
#include "rewards/ShopGame.h"

namespace chess::testing {

inline std::filesystem::path ArtifactPath(const std::string& file) {
    std::filesystem::create_directories(CHESS_ARTIFACTS_DIR);
    return std::filesystem::path(CHESS_ARTIFACTS_DIR) / file;
}

// A screen with the gift widget at the top and the theme shop under it, as a menu shows them.
class RewardsScene : public platform::Scene {
public:
    void Start(platform::App& app) override {
        auto* background = Root().Add<platform::Quad>(
            "Background", platform::Vec2{platform::CANVAS_WIDTH, platform::CANVAS_HEIGHT},
            platform::palette::BACKGROUND);
        background->pivot = {0.0f, 0.0f};
        background->drawOrder = -100;
        widget = Root().Add<DailyRewards>(app);
        widget->position = {platform::CANVAS_WIDTH - 220.0f, 80.0f};
        auto* shop = Root().Add<ShopGame>(app, platform::Vec2{platform::CANVAS_WIDTH, 1700.0f});
        shop->position = {0.0f, 200.0f};
    }
    DailyRewards* widget = nullptr;
};

// A headless app on a fresh folder whose reward clock runs with the app's clock from a time the
// test sets.
class RewardsTest : public HeadlessAppTest {
protected:
    static constexpr const char* SCENE = "RewardsTestScene";
    static constexpr const char* OTHER_SCENE = "OtherScene";

    void SetUp() override {
        HeadlessAppTest::SetUp();
        Prepare();
    }

    // After a restart too: the clock and the screens belong to the app.
    void Prepare() {
        app->RegisterScene(SCENE, [] { return std::make_unique<RewardsScene>(); });
        app->RegisterScene(OTHER_SCENE, [] { return std::make_unique<platform::Scene>(); });
        RewardClock::Instance().source = [this] {
            return base_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                               std::chrono::duration<double>(app->RealTime()));
        };
    }

    // A later run of the game on the same data.
    void Restart() {
        StopApp();
        StartApp();
        Prepare();
    }

    // The reward clock reads this local time now and runs on from it.
    void SetClock(const std::string& localTime) {
        const auto when = ParseLocalDateTime(localTime);
        ASSERT_TRUE(when.has_value()) << localTime;
        base_ = *when - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            std::chrono::duration<double>(app->RealTime()));
    }

    void OpenScene() {
        ASSERT_TRUE(app->LoadScene(SCENE));
        automation->Frames(2);
        ASSERT_EQ(app->CurrentSceneName(), SCENE);
    }

    DailyRewards& Widget() { return *static_cast<RewardsScene*>(app->CurrentScene())->widget; }

    // Lets popups finish their show or hide animation.
    void Settle() { automation->Advance(0.3f); }

    static std::int64_t StoredIndex() {
        return GetSettingsStore().GetInt(StoredKeys::NEXT_REWARD_INDEX, 0);
    }
    static std::string StoredClaim() {
        return GetSettingsStore().GetString(StoredKeys::REWARD_CLAIM_DATETIME);
    }
    static int Gems() { return GemsManager::Instance().Gems; }

private:
    std::chrono::system_clock::time_point base_ = std::chrono::system_clock::now();
};

}  // namespace chess::testing
