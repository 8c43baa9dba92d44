#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/App.h"
#include "platform/Widgets.h"
#include "rewards/RewardsDatabase.h"

namespace chess {

// The gift widget: a reward every nextRewardDelay hours after the last claim. While waiting it
// counts down; when ready, its button opens "daily_rewards_popup" with the reward's amount.
// Readiness is tested every checkForRewardDelay seconds against the reward clock. Stored:
// "Next_Reward_Index" and "Reward_Claim_Datetime".
class DailyRewards : public platform::Node {
public:
    static constexpr const char* POPUP_ID = "daily_rewards_popup";

    explicit DailyRewards(platform::App& app);
    ~DailyRewards() override;

    void Initialize();
    void OnShowRewardsPopup();
    void OnLockedGiftTapped();
    void ActivateReward();
    void DesactivateReward();
    // Records the claim (next index, claim time, waiting again) and pays `gems` in the same
    // write, so a kill leaves the reward either unclaimed or claimed and paid. False, changing
    // nothing, when the reward is not ready or the write fails.
    bool OnCollected(std::int32_t gems = 0);
    // A claim without the popup: pays a gem reward at once, when it is ready.
    void OnClaimButtonClick();
    // The app came back to the foreground.
    void OnApplicationResumed();

    void Update(float gameDelta, float realDelta) override;

    RewardsDatabase rewardsDB;
    float nextRewardDelay = 23.0f;     // hours
    float checkForRewardDelay = 5.0f;  // seconds
    std::int32_t nextRewardIndex = 0;
    bool isRewardReady = false;
    float timeRemaining = 10.0f;  // seconds
    bool timerIsRunning = false;

    platform::Button* btnOpenRewards = nullptr;
    // Over the gift while it is locked: a tap says when it opens.
    platform::ClickArea* btnLockedGift = nullptr;
    std::vector<platform::Sprite*> stars;
    platform::Node* notification = nullptr;
    platform::Node* effects = nullptr;
    platform::Text* timerText = nullptr;
    platform::Sprite* giftBox = nullptr;
    platform::SpriteRef giftNormal;
    platform::SpriteRef giftOpen;

private:
    void CheckReward();
    // The stored claim time; a missing, damaged or future one is replaced by now.
    std::chrono::system_clock::time_point ClaimTime();
    bool StepAndStoreClaim(std::int32_t gems);
    void ShowCountdown();

    platform::App& app_;
    platform::RoutineId checkRoutine_ = 0;
};

}  // namespace chess
