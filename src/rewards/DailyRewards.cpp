/*
 * Runs the gift widget as a two-state machine, waiting or ready. CheckReward compares the stored
 * claim time with the reward clock and switches the state; Update only moves the visible countdown
 * between those checks. A claim, from the popup or directly, goes through StepAndStoreClaim, which
 * stores the new index, the claim time and the gems together and then returns the widget to
 * waiting. The index and claim time live in the settings store, so the wait goes on while the app
 * is closed.
 */
#include "rewards/DailyRewards.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "persistence/LocalDateTime.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "rewards/DailyRewardsPopup.h"
#include "rewards/GemsManager.h"
#include "rewards/RewardArt.h"
#include "rewards/RewardClock.h"
#include "rules/DevLog.h"

namespace chess {

using namespace platform;

namespace {

constexpr float GIFT_SIZE = 104.0f;
const Color BADGE_COLOR = Color::Hex("#c33f3f");
const Color STAR_COLOR = Color::Hex("#f2c14e");

}  // namespace

DailyRewards::DailyRewards(App& app) : Node("DailyRewards"), app_(app) {
    size = {330.0f, 120.0f};
    giftNormal = RewardSprite("gift");
    giftOpen = RewardSprite("gift-open");

    btnOpenRewards = Add<Button>("btnOpenRewards", size, "", Color(0, 0, 0, 0));
    btnOpenRewards->pressedColor = Color(1, 1, 1, 0.06f);
    btnOpenRewards->onClick = [this] { OnShowRewardsPopup(); };
    // Puts the gift 8 units in from the left edge: -165 + 52 + 8 = -105.
    const float giftX = -size.x * 0.5f + GIFT_SIZE * 0.5f + 8.0f;
    // Covers the same area as the button and is active only while the reward is locked, so a tap
    // on the waiting gift gets an answer.
    btnLockedGift = Add<ClickArea>("btnLockedGift", size);
    btnLockedGift->onClick = [this] { OnLockedGiftTapped(); };

    auto* glow =
        Add<Sprite>("effects", app.Shape("circle"), Vec2{GIFT_SIZE * 1.3f, GIFT_SIZE * 1.3f});
    glow->color = STAR_COLOR.WithAlpha(0.35f);
    glow->position = {giftX, 0.0f};
    effects = glow;
    giftBox = Add<Sprite>("giftBox", giftNormal, Vec2{GIFT_SIZE, GIFT_SIZE});
    giftBox->position = {giftX, 0.0f};
    const Vec2 starPlaces[] = {{-46.0f, -44.0f}, {50.0f, -30.0f}, {-52.0f, 36.0f}};
    for (size_t i = 0; i < std::size(starPlaces); ++i) {
        auto* star = Add<Sprite>("star " + std::to_string(i), app.Shape("star"),
                                 Vec2{i == 1 ? 30.0f : 22.0f, i == 1 ? 30.0f : 22.0f});
        star->color = STAR_COLOR;
        star->position = Vec2{giftX, 0.0f} + starPlaces[i];
        stars.push_back(star);
    }
    auto* badge = Add<Sprite>("notification", app.Shape("circle"), Vec2{30.0f, 30.0f});
    badge->color = BADGE_COLOR;
    badge->position = {giftX + 40.0f, -40.0f};
    notification = badge;

    timerText = Add<Text>("timerText", "", 34.0f, palette::TEXT_SECONDARY);
    timerText->anchor = TextAnchor::MiddleLeft;
    timerText->size = {200.0f, size.y};
    // The last 100 is half the text's width, so its left edge starts 16 units after the gift.
    timerText->position = {giftX + GIFT_SIZE * 0.5f + 16.0f + 100.0f, 0.0f};
    // Comes last because it uses the nodes and sprites created above.
    Initialize();
}

// The repeating check captures this widget, so it must end with it.
DailyRewards::~DailyRewards() { app_.routines.StopAll(this); }

void DailyRewards::Initialize() {
    SettingsStore& store = GetSettingsStore();
    const std::int64_t stored = store.GetInt(StoredKeys::NEXT_REWARD_INDEX, 0);
    // Brings a stored index that lies outside the reward list back into it. The corrected value
    // stays in memory and is stored with the next claim.
    nextRewardIndex = rewardsDB.Wrap(stored);
    if (nextRewardIndex != stored) {
        DevLog("Stored reward index " + std::to_string(stored) + " taken round the list to " +
               std::to_string(nextRewardIndex));
    }
    timerIsRunning = true;
    for (Sprite* star : stars) app_.tweens.ShakeScale(*star, 0.55f, 1.0f, 10, 90.0f, true);
    btnOpenRewards->SetInteractable(false);
    notification->active = false;
    effects->active = false;
    giftBox->SetSprite(giftNormal);
    // With no claim on record the wait starts now, so a new player gets the first gift after the
    // full delay.
    if (store.GetString(StoredKeys::REWARD_CLAIM_DATETIME).empty()) {
        store.SetString(StoredKeys::REWARD_CLAIM_DATETIME,
                        FormatLocalDateTime(RewardClock::Instance().Now()));
    }
    // The first check runs at once; the routine's own checks follow at their interval.
    CheckReward();
    // A repeated Initialize replaces the running check instead of adding a second one.
    app_.routines.Stop(checkRoutine_);
    checkRoutine_ = app_.routines.Every(this, checkForRewardDelay, TimeKind::Real, [this] {
        CheckReward();
        return true;
    });
}

std::chrono::system_clock::time_point DailyRewards::ClaimTime() {
    SettingsStore& store = GetSettingsStore();
    const auto now = RewardClock::Instance().Now();
    const std::string stored = store.GetString(StoredKeys::REWARD_CLAIM_DATETIME);
    const auto claim = ParseLocalDateTime(stored);
    // Only a readable time that is not in the future counts. With 18:00 stored and the clock set
    // back to 15:00, the gift would take 26 hours; counting from now it takes 23.
    if (claim && *claim <= now) return *claim;
    // A clock set back would otherwise hold the reward for longer than the delay.
    if (!stored.empty()) {
        DevLog((claim ? "Reward claim time in the future, counting from now: "
                      : "Reward claim time unreadable, counting from now: ") +
               stored);
    }
    // Storing the replacement gives later checks a fixed start; otherwise each of them would begin
    // the wait again.
    store.SetString(StoredKeys::REWARD_CLAIM_DATETIME, FormatLocalDateTime(now));
    return now;
}

void DailyRewards::CheckReward() {
    // A ready reward stays ready until it is claimed, whatever the clock does meanwhile.
    if (isRewardReady) return;
    const std::chrono::duration<double, std::ratio<3600>> elapsed =
        RewardClock::Instance().Now() - ClaimTime();
    // Elapsed time is in hours and the remainder in seconds: after 20.5 hours, (23 - 20.5) * 3600
    // = 9000. Each check while waiting sets this afresh, which corrects any drift of the countdown
    // in Update.
    timeRemaining = static_cast<float>((nextRewardDelay - elapsed.count()) * 3600.0);
    if (elapsed.count() >= nextRewardDelay)
        ActivateReward();
    else
        DesactivateReward();
}

void DailyRewards::OnShowRewardsPopup() {
    if (!isRewardReady) return;
    // The popup has to be known to the popup manager before it can be shown by its ID.
    DailyRewardsPopup::Register(app_, *this);
    app_.popups().Show(POPUP_ID,
                       {PopupValue(std::int64_t{rewardsDB.GetReward(nextRewardIndex).Amount})});
}

void DailyRewards::OnLockedGiftTapped() {
    // Whole minutes are shown and seconds dropped: 9000 seconds reads as 2 h 30 min.
    const long total = timeRemaining > 0.0f ? static_cast<long>(timeRemaining) : 0L;
    char text[64];
    std::snprintf(text, sizeof text, "The next gift opens in %ld h %02ld min.", total / 3600,
                  (total / 60) % 60);
    app_.popups().ShowToast(text);
}

// Swaps the tap targets: the button takes over and the locked area goes away. The text set here
// stays, since Update does not write the countdown while the reward is ready.
void DailyRewards::ActivateReward() {
    isRewardReady = true;
    btnOpenRewards->SetInteractable(true);
    btnLockedGift->active = false;
    notification->active = true;
    giftBox->SetSprite(giftOpen);
    effects->active = true;
    timerText->text = "<color=#629924>Ready!</color>";
}

void DailyRewards::DesactivateReward() {
    // Update stops its timer at zero, so going back to waiting has to start it again.
    timerIsRunning = true;
    isRewardReady = false;
    btnOpenRewards->SetInteractable(false);
    btnLockedGift->active = true;
    notification->active = false;
    giftBox->SetSprite(giftNormal);
    effects->active = false;
}

bool DailyRewards::StepAndStoreClaim(std::int32_t gems) {
    // Widened to 64 bits before adding; Wrap takes the step past the last reward back into the
    // list.
    const std::int32_t next = rewardsDB.Wrap(std::int64_t{nextRewardIndex} + 1);
    const SettingsStore::Change claim[] = {
        {std::string(StoredKeys::NEXT_REWARD_INDEX), std::int64_t{next}},
        {std::string(StoredKeys::REWARD_CLAIM_DATETIME),
         FormatLocalDateTime(RewardClock::Instance().Now())}};
    // The index and claim time travel with the gems in one write. The fields in memory change only
    // after it succeeds, so a failed write leaves the reward ready to be claimed again.
    if (!GemsManager::Instance().GiveGems(std::max(0, gems), claim)) {
        DevLog("The daily reward could not be stored; it stays ready");
        return false;
    }
    nextRewardIndex = next;
    timeRemaining = nextRewardDelay * 3600.0f;
    DesactivateReward();
    // Replaces the ready text at once, starting from 23:00:00.
    ShowCountdown();
    return true;
}

bool DailyRewards::OnCollected(std::int32_t gems) {
    if (!isRewardReady) return false;
    return StepAndStoreClaim(gems);
}

void DailyRewards::OnClaimButtonClick() {
    if (!isRewardReady) return;
    const Reward& reward = rewardsDB.GetReward(nextRewardIndex);
    DevLog("Reward claimed: type " + std::to_string(static_cast<int>(reward.Type)) + ", amount " +
           std::to_string(reward.Amount));
    // A reward of another type pays no gems here, but the claim still moves on to the next reward
    // and restarts the wait.
    StepAndStoreClaim(reward.Type == RewardType::Gems ? reward.Amount : 0);
}

void DailyRewards::OnApplicationResumed() {
    SettingsStore& store = GetSettingsStore();
    // Only a missing claim time is filled in; an existing one is left for the next check to judge.
    if (store.GetString(StoredKeys::REWARD_CLAIM_DATETIME).empty()) {
        store.SetString(StoredKeys::REWARD_CLAIM_DATETIME,
                        FormatLocalDateTime(RewardClock::Instance().Now()));
    }
}

// Counts down for display and never makes the reward ready itself. At zero the timer stops, and
// the next CheckReward either activates the gift or sets a new remainder.
void DailyRewards::Update(float gameDelta, float) {
    if (!timerIsRunning) return;
    if (timeRemaining > 0.0f) {
        timeRemaining -= gameDelta;
        if (!isRewardReady) ShowCountdown();
        return;
    }
    timeRemaining = 0.0f;
    timerIsRunning = false;
    DevLog("Time has run out!");
}

void DailyRewards::ShowCountdown() {
    // The last step of Update can take the time below zero, which shows as 00:00:00. Otherwise
    // 8130 seconds gives 02, 15 and 30.
    const long total = timeRemaining > 0.0f ? static_cast<long>(timeRemaining) : 0L;
    char text[64];
    std::snprintf(text, sizeof text, "%02ld:%02ld:<color=#557190>%02ld</color>", total / 3600,
                  (total / 60) % 60, total % 60);
    timerText->text = text;
}

}  // namespace chess
