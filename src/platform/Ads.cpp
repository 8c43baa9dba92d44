/*
 * Draws advertising placeholders on one layer: a banner bar that is built once and then shown or
 * hidden, and a full-screen overlay that is built anew for each showing. Both overlay kinds go
 * through OpenOverlay, which starts a countdown, and end in CloseOverlay, which reports whether
 * the countdown had run out. Only one overlay is open at a time, because a non-null overlay_ makes
 * both kinds unavailable.
 */
#include "platform/Ads.h"

#include <cmath>

#include "platform/App.h"
#include "platform/Log.h"
#include "platform/Widgets.h"

namespace chess::platform {

Ads::Ads(App& app, Node& layer) : app_(app), layer_(layer) {}

void Ads::ShowBanner() {
    if (banner_ == nullptr) {
        auto* bar =
            layer_.Add<Quad>("Ad Banner", Vec2{CANVAS_WIDTH, BANNER_HEIGHT}, Color::Hex("#2f2c28"));
        bar->pivot = {0, 0};
        bar->position = {0.0f, CANVAS_HEIGHT - BANNER_HEIGHT};
        // The bar takes the presses that land on it, so they do not reach controls drawn beneath.
        bar->hitTarget = true;
        bar->borderColor = palette::BORDER;
        bar->borderWidth = 2.0f;
        auto* text =
            bar->Add<Text>("Ad Banner Text", "Advertisement", 28.0f, palette::TEXT_SECONDARY);
        text->pivot = {0, 0};
        text->size = bar->size;
        banner_ = bar;
    }
    banner_->active = true;
}

void Ads::HideBanner() {
    if (banner_ != nullptr) banner_->active = false;
}

bool Ads::BannerShown() const { return banner_ != nullptr && banner_->active; }

bool Ads::ShowInterstitial(std::function<void()> onClosed) {
    if (!IsInterstitialAvailable()) return false;
    Log("Ads: interstitial shown");
    // The completed flag is dropped, since an interstitial's close button stays hidden until the
    // countdown ends.
    OpenOverlay("Interstitial", false, [onClosed = std::move(onClosed)](bool) {
        if (onClosed) onClosed();
    });
    return true;
}

bool Ads::ShowRewardedVideo(std::function<void(bool)> onResult) {
    if (!IsRewardedAvailable()) return false;
    Log("Ads: rewarded video shown");
    OpenOverlay("Rewarded", true, std::move(onResult));
    return true;
}

void Ads::OpenOverlay(const std::string& kind, bool closableEarly,
                      std::function<void(bool)> onClosed) {
    onClosed_ = std::move(onClosed);
    countdownDone_ = false;
    auto* overlay = layer_.Add<ClickArea>("Ad " + kind, Vec2{CANVAS_WIDTH, CANVAS_HEIGHT},
                                          Color::Hex("#0b0a09"));
    overlay->pivot = {0, 0};
    overlay_ = overlay;
    auto* title = overlay->Add<Text>(
        "Ad Title", kind == "Rewarded" ? "Rewarded video" : "Advertisement", 56.0f);
    title->position = {CANVAS_WIDTH * 0.5f, CANVAS_HEIGHT * 0.42f};
    auto* note = overlay->Add<Text>("Ad Note", "(stand-in for the advertising service)", 28.0f,
                                    palette::TEXT_SECONDARY);
    note->position = {CANVAS_WIDTH * 0.5f, CANVAS_HEIGHT * 0.42f + 70.0f};
    auto* countdown = overlay->Add<Text>("Ad Countdown", "", 40.0f, palette::TEXT_SECONDARY);
    countdown->position = {CANVAS_WIDTH * 0.5f, CANVAS_HEIGHT * 0.55f};
    auto* close = overlay->Add<Button>("Ad Close", Vec2{180.0f, 90.0f}, "Close", palette::BORDER);
    close->position = {CANVAS_WIDTH - 130.0f, 110.0f};
    close->active = closableEarly;
    close->onClick = [this] { CloseOverlay(); };
    float left = countdownSeconds;
    // Rounded up, so 4.2 seconds left reads as 5 and the text does not show 0 while time remains.
    countdown->text = "Ends in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    app_.routines.SetPersistent(true);
    // Counts real time, so a changed game time scale does not stretch it. The lambda lowers its
    // own copy of left, and returning false ends the routine.
    app_.routines.EveryFrame(*overlay, [this, countdown, close, left](float, float real) mutable {
        left -= real;
        if (left > 0.0f) {
            countdown->text = "Ends in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
            return true;
        }
        countdownDone_ = true;
        countdown->text = "Finished";
        close->active = true;
        return false;
    });
    app_.routines.SetPersistent(false);
}

void Ads::CloseOverlay() {
    if (overlay_ == nullptr) return;
    overlay_->Destroy();
    overlay_ = nullptr;
    const bool completed = countdownDone_;
    Log(std::string("Ads: overlay closed, ") + (completed ? "completed" : "skipped"));
    // The callback is moved out and overlay_ is already null when it runs, so it may open another
    // overlay at once without its own callback being overwritten here.
    auto done = std::move(onClosed_);
    onClosed_ = nullptr;
    if (done) done(completed);
}

}  // namespace chess::platform
