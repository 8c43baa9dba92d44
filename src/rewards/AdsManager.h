#pragma once

#include <cstdint>
#include <functional>

namespace chess {

namespace platform {
class App;
}

// The requests the game makes of the advertising service, and what it does with their
// outcome. One per app (Of), so the popup counter runs for the whole run.
class AdsManager {
public:
    static AdsManager& Of(platform::App& app);
    explicit AdsManager(platform::App& app) : app_(app) {}

    void ShowBannerAds();
    void HideBannerAds();
    // An interstitial when one is available.
    void ShowInterstitialAds();
    // For the exit popups: only every second request shows an interstitial (when available).
    void ShowInterstitialAdsOnPopup();
    // A rewarded video when one is available; watched to the end it pays 30 gems.
    void ShowRewardVideoAds();
    // A rewarded video when one is available (false when none is); onResult learns whether it
    // was watched to the end. It pays nothing itself.
    bool ShowRewardVideo(std::function<void(bool completed)> onResult);
    bool IsRewardVideoAdsAvailable() const;
    bool IsInterstitialAvailable() const;

    static constexpr std::int32_t REWARD_VIDEO_GEMS = 30;
    static constexpr const char* REWARD_VIDEO_TOAST = "Congratulations! You earned 30 gems";

    std::int32_t counter = 1;

private:
    platform::App& app_;
};

}  // namespace chess
