/*
 * Passes ad requests on to the platform's ad service after asking whether an ad is available. Of
 * keeps one manager in the app, so all callers that go through it share the same popup counter.
 */
#include "rewards/AdsManager.h"

#include <memory>

#include "platform/App.h"
#include "rewards/GemsManager.h"

namespace chess {

AdsManager& AdsManager::Of(platform::App& app) {
    if (AdsManager* kept = app.Find<AdsManager>()) return *kept;
    return app.Keep(std::make_unique<AdsManager>(app));
}

void AdsManager::ShowBannerAds() { app_.ads().ShowBanner(); }
void AdsManager::HideBannerAds() { app_.ads().HideBanner(); }

void AdsManager::ShowInterstitialAds() {
    if (app_.ads().IsInterstitialAvailable()) app_.ads().ShowInterstitial();
}

void AdsManager::ShowInterstitialAdsOnPopup() {
    // The counter starts at 1, so the first request shows nothing and the second may. It advances
    // even when no ad was available: a missed second request leaves the next chance to the fourth.
    if (app_.ads().IsInterstitialAvailable() && counter % 2 == 0) app_.ads().ShowInterstitial();
    ++counter;
}

void AdsManager::ShowRewardVideoAds() {
    // The callback captures the app rather than this manager.
    platform::App* app = &app_;
    ShowRewardVideo([app](bool completed) {
        if (!completed) return;
        GemsManager::Instance().GiveGems(REWARD_VIDEO_GEMS);
        app->popups().ShowToast(REWARD_VIDEO_TOAST);
    });
}

bool AdsManager::ShowRewardVideo(std::function<void(bool completed)> onResult) {
    if (!app_.ads().IsRewardedAvailable()) return false;
    return app_.ads().ShowRewardedVideo(std::move(onResult));
}

bool AdsManager::IsRewardVideoAdsAvailable() const { return app_.ads().IsRewardedAvailable(); }
bool AdsManager::IsInterstitialAvailable() const { return app_.ads().IsInterstitialAvailable(); }

}  // namespace chess
