/*
 * Shows the day's reward and lets the player collect it, or double it by watching a video. Both
 * buttons lead to Claim, which has the gift widget store the whole payment first; the gems that
 * then fly to the counter are only a display of it. SpawnGem launches them one after another, Land
 * adds each to the counter, and the popup hides itself after the last launch. The popup's waits
 * and animations run on real time.
 */
#include "rewards/DailyRewardsPopup.h"

#include <algorithm>
#include <string>

#include "rewards/AdsManager.h"
#include "rewards/DailyRewards.h"
#include "rewards/GemsManager.h"
#include "rewards/GemsUI.h"
#include "rewards/RewardArt.h"
#include "rewards/RewardSounds.h"

namespace chess {

using namespace platform;

namespace {

std::string TodayText(std::int32_t amount) {
    return "Today's reward: <color=#E5650A>" + std::to_string(amount) + "</color> gems!";
}

}  // namespace

void DailyRewardsPopup::Register(App& app, DailyRewards& rewards) {
    DailyRewards* widget = &rewards;
    // The widget calls this before each showing, so a repeated registration ends here.
    if (app.popups().IsRegistered(DailyRewards::POPUP_ID)) return;
    app.popups().Register(DailyRewards::POPUP_ID,
                          [widget] { return std::make_unique<DailyRewardsPopup>(*widget); });
}

// The token tells Claim whether the widget still exists before the pointer is used.
DailyRewardsPopup::DailyRewardsPopup(DailyRewards& rewards)
    : rewards_(&rewards), rewardsAlive_(rewards.AliveToken()) {}

DailyRewardsPopup::~DailyRewardsPopup() {
    if (app_ != nullptr) app_->routines.StopAll(this);
}

void DailyRewardsPopup::Build(App& app) {
    DefineRewardSounds(app.sound);
    Quad* card = MakeCard(980.0f, "Daily reward");
    gemsCounter = card->Add<GemsUI>(app, "DailyRewardsGems");
    gemsCounter->position = {0.0f, -280.0f};
    // The flying gems are children of the root, while the icon sits inside the counter inside the
    // card, so the three positions are added up to get the target.
    posTarget = card->position + gemsCounter->position + gemsCounter->icon->position;

    auto* glow = card->Add<Sprite>("effects", app.Shape("circle"), Vec2{300.0f, 300.0f});
    glow->color = Color::Hex("#f2c14e").WithAlpha(0.22f);
    glow->position = {0.0f, -70.0f};
    effects = glow;
    auto* gift = card->Add<Sprite>("gift", RewardSprite("gift-open"), Vec2{220.0f, 220.0f});
    gift->position = {0.0f, -70.0f};
    spawnPoint = gift;

    rewardText = card->Add<Text>("rewardText", "", 40.0f, palette::TEXT);
    rewardText->style = FontStyle::Bold;
    rewardText->position = {0.0f, 120.0f};

    btnCollect = AddButton("btnCollect", "Collect", {0.0f, 250.0f}, true, {600.0f, 110.0f});
    btnDouble = AddButton("btnDouble", "Double it", {0.0f, 380.0f}, false, {600.0f, 110.0f});
    btnDouble->SetIcon(RewardSprite("video"), 56.0f);
    btnCollect->onClick = [this] { OnRewardCollect(); };
    btnDouble->onClick = [this] { OnRewardDouble(); };
}

// Clears what an earlier showing left behind, so the same popup can be shown again.
void DailyRewardsPopup::OnShowing(App&, const PopupData& data) {
    amount = static_cast<std::int32_t>(PopupInt(data, 0));
    counter = 0;
    shown_ = 0;
    showerTotal_ = 0;
    showering_ = false;
    btnCollect->SetInteractable(true);
    btnDouble->SetInteractable(true);
    btnDouble->opacity = 1.0f;
    rewardText->text = TodayText(amount);
    gemsCounter->ShowNow();
    // Has to follow the enabling of Collect, because the polling ends as soon as it finds that
    // button off. It also switches Double off again until a video is ready.
    CheckDoubleAvailable();
}

void DailyRewardsPopup::OnHidden(App&) {
    // Ends the video polling and any pending launch or delayed Hide, so none of them acts on a
    // later showing.
    app_->routines.StopAll(this);
    for (const auto& child : Root().Children()) {
        if (child->name == "ShowerGem") child->Destroy();
    }
}

// Keeps Double dimmed and asks twice a second whether a video is available. Returning true keeps
// the routine going, false ends it.
void DailyRewardsPopup::CheckDoubleAvailable() {
    btnDouble->SetInteractable(false);
    btnDouble->opacity = 0.75f;
    app_->routines.Every(this, 0.5f, TimeKind::Real, [this] {
        // Buttons stay off once a claim is under way.
        if (showering_ || !btnCollect->interactable) return false;
        if (!AdsManager::Of(*app_).IsRewardVideoAdsAvailable()) return true;
        btnDouble->SetInteractable(true);
        btnDouble->opacity = 1.0f;
        return false;
    });
}

void DailyRewardsPopup::OnRewardCollect() {
    if (showering_) return;
    // Both buttons go off before the claim, so a second tap cannot start another one.
    btnCollect->SetInteractable(false);
    btnDouble->SetInteractable(false);
    Claim(amount);
}

void DailyRewardsPopup::OnRewardDouble() {
    if (showering_) return;
    btnCollect->SetInteractable(false);
    btnDouble->SetInteractable(false);
    // The video's result can arrive after the popup is gone; the token is tested before any member
    // is touched.
    std::weak_ptr<int> alive = life_;
    const bool shown = AdsManager::Of(*app_).ShowRewardVideo([this, alive](bool completed) {
        if (alive.expired()) return;
        // A video broken off claims nothing: the plain reward can still be collected, and Double
        // returns once another video is available.
        if (!completed) {
            btnCollect->SetInteractable(true);
            CheckDoubleAvailable();
            return;
        }
        // Doubling is a single claim of twice the amount, so a reward of 10 is stored as 20 in one
        // go.
        Claim(2 * amount);
    });
    // No video started, so the buttons are given back here.
    if (!shown) {
        btnCollect->SetInteractable(true);
        CheckDoubleAvailable();
    }
}

void DailyRewardsPopup::Claim(std::int32_t gems) {
    // The claim and the whole amount are stored before any gem flies; the shower only shows
    // them, so neither leaving nor a kill can lose or repeat a gem.
    const std::int32_t before = GemsManager::Instance().Gems;
    const std::int32_t total = std::max(0, gems);
    // The token is tested first, so the widget is not called once it is gone. A refused or failed
    // claim starts an empty shower, and no gems are shown that were not paid.
    const bool claimed = !rewardsAlive_.expired() && rewards_->OnCollected(total);
    StartShower(claimed ? total : 0);
    if (claimed) gemsCounter->SetGems(before);  // counts up as the gems land
}

void DailyRewardsPopup::StartShower(std::int32_t total) {
    showering_ = true;
    showerTotal_ = total;
    shown_ = 0;
    counter = 0;
    // With nothing to show the popup just closes after a short pause.
    if (showerTotal_ == 0) {
        app_->routines.After(this, 0.4f, TimeKind::Real, [this] { Hide(); });
        return;
    }
    SpawnGem();
}

void DailyRewardsPopup::SpawnGem() {
    // Here counter is the worth of the gems launched so far, while shown_ is the worth of those
    // that have landed.
    counter += GEMS_PER_GEM;
    const Vec2 start = Card()->position + spawnPoint->position +
                       Vec2{-static_cast<float>(app_->random.Range(20, 50)),
                            static_cast<float>(app_->random.Range(20, 50))};
    auto* gem = Root().Add<Sprite>("ShowerGem", GemSprite(), Vec2{90.0f, 90.0f});
    gem->position = start;
    gem->drawOrder = 50;
    std::weak_ptr<int> alive = life_;
    TweenOptions jump;
    jump.ease = Ease::InQuad;
    jump.clock = TimeKind::Real;
    // Landing is what removes the gem and moves the counter, and it is skipped if the popup has
    // gone in the meantime.
    jump.onComplete = [this, alive, gem] {
        if (!alive.expired()) Land(*gem);
    };
    app_->tweens.Jump(*gem, posTarget, 120.0f, 2, 0.5f, jump);
    TweenOptions shrink;
    shrink.clock = TimeKind::Real;
    // The shrinking takes 0.75 seconds and the jump 0.5, so a gem lands before it has reached half
    // size.
    app_->tweens.Scale(*gem, {0.5f, 0.5f}, 0.75f, shrink);
    app_->routines.After(this, SPAWN_INTERVAL, TimeKind::Real, [this] {
        // Launches go on until their worth reaches the total, so the last gem may stand for less
        // than a full GEMS_PER_GEM.
        if (counter < showerTotal_) {
            SpawnGem();
            return;
        }
        app_->routines.After(this, 0.4f, TimeKind::Real, [this] { Hide(); });
    });
}

void DailyRewardsPopup::Land(Node& gem) {
    effects->active = true;
    // Gems can land while the previous punch is still running. Ending it and resetting the scale
    // keeps the sizes from drifting; the counter's icon below is treated the same way.
    app_->tweens.KillAll(*effects);
    effects->scale = {1.0f, 1.0f};
    TweenOptions realTime;
    realTime.clock = TimeKind::Real;
    app_->tweens.PunchScale(*effects, {0.15f, 0.15f}, 0.3f, 6, 1.0f, realTime);
    gem.Destroy();
    app_->tweens.KillAll(*gemsCounter->icon);
    gemsCounter->icon->scale = {1.0f, 1.0f};
    app_->tweens.PunchScale(*gemsCounter->icon, {0.5f, 0.5f}, 0.15f, 10, 1.0f, realTime);
    // Caps the last gem at what is left. If GEMS_PER_GEM were 5, a total of 12 would take three
    // gems adding 5, 5 and 2.
    const std::int32_t landed = std::min(GEMS_PER_GEM, showerTotal_ - shown_);
    if (landed > 0) {
        shown_ += landed;
        gemsCounter->AddToGems(landed);
    }
    app_->sound.Play("collected");
}

}  // namespace chess
