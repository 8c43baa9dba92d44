#pragma once

#include <cstdint>
#include <memory>

#include "platform/App.h"
#include "platform/Popups.h"

namespace chess {

class DailyRewards;
class GemsUI;

// "daily_rewards_popup": today's reward, shown with one value, its amount. Collect stores the claim
// and the whole amount at once, then shows it as a shower of gems flying to the counter (5 a gem,
// the last one the rest); double plays a rewarded video first and pays twice the amount when it
// was watched to the end.
class DailyRewardsPopup : public platform::Popup {
public:
    static constexpr std::int32_t GEMS_PER_GEM = 5;
    static constexpr float SPAWN_INTERVAL = 0.2f;

    // Registers the popup for the screen of this widget.
    static void Register(platform::App& app, DailyRewards& rewards);
    explicit DailyRewardsPopup(DailyRewards& rewards);
    ~DailyRewardsPopup() override;

    void Build(platform::App& app) override;
    void OnShowing(platform::App& app, const platform::PopupData& data) override;
    void OnHidden(platform::App& app) override;

    void OnRewardCollect();
    void OnRewardDouble();

    platform::Text* rewardText = nullptr;
    platform::Button* btnCollect = nullptr;
    platform::Button* btnDouble = nullptr;
    GemsUI* gemsCounter = nullptr;
    platform::Node* spawnPoint = nullptr;
    platform::Node* effects = nullptr;
    platform::Vec2 posTarget;

    std::int32_t amount = 0;   // the reward shown
    std::int32_t counter = 0;  // gems spawned so far, in gem units

private:
    void CheckDoubleAvailable();
    void Claim(std::int32_t gems);
    void StartShower(std::int32_t total);
    void SpawnGem();
    void Land(platform::Node& gem);

    DailyRewards* rewards_;
    std::weak_ptr<void> rewardsAlive_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);  // for callbacks that may outlive us
    std::int32_t showerTotal_ = 0;
    std::int32_t shown_ = 0;  // gems the counter has been shown to gain
    bool showering_ = false;
};

}  // namespace chess
