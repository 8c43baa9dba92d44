#pragma once

#include <functional>
#include <string>

namespace chess::platform {

class App;
class Node;
class Text;

// The advertising stand-in: a banner bar at the bottom of the canvas, and full-screen
// interstitial and rewarded-video placeholders with a countdown and a close button. Tests and
// settings switch what is available. A phone build puts the real advertising SDK behind the
// same calls.
class Ads {
public:
    // The banner's height at the bottom of the canvas; screens keep their controls above it.
    static constexpr float BANNER_HEIGHT = 120.0f;

    Ads(App& app, Node& layer);

    float countdownSeconds = 5.0f;

    void ShowBanner();
    void HideBanner();
    bool BannerShown() const;

    void SetInterstitialAvailable(bool available) { interstitialAvailable_ = available; }
    void SetRewardedAvailable(bool available) { rewardedAvailable_ = available; }
    bool IsInterstitialAvailable() const { return interstitialAvailable_ && overlay_ == nullptr; }
    bool IsRewardedAvailable() const { return rewardedAvailable_ && overlay_ == nullptr; }

    // false when none is available. The interstitial's close button appears when the
    // countdown ends; onClosed runs after it is closed.
    bool ShowInterstitial(std::function<void()> onClosed = {});
    // The close button is there from the start; closing before the countdown ends skips the
    // video (completed false); after it, completed is true.
    bool ShowRewardedVideo(std::function<void(bool completed)> onResult);
    bool OverlayShown() const { return overlay_ != nullptr; }

private:
    void OpenOverlay(const std::string& kind, bool closableEarly,
                     std::function<void(bool)> onClosed);
    void CloseOverlay();

    App& app_;
    Node& layer_;
    Node* banner_ = nullptr;
    Node* overlay_ = nullptr;
    bool interstitialAvailable_ = true;
    bool rewardedAvailable_ = true;
    bool countdownDone_ = false;
    std::function<void(bool)> onClosed_;
};

}  // namespace chess::platform
