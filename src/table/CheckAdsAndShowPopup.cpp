/*
 * Holds the result popup back for 1.5 seconds of game time when an advertisement is ready, or 1
 * second when not.
 */
#include "table/CheckAdsAndShowPopup.h"

#include "table/SceneNames.h"

namespace chess {

// The pending callback uses this object, so it must not outlive it.
CheckAdsAndShowPopup::~CheckAdsAndShowPopup() { app.routines.StopAll(this); }

void CheckAdsAndShowPopup::ShowProgress() {
    if (progress != nullptr) progress->active = true;
    const bool adReady = app.ads().IsInterstitialAvailable();
    app.routines.After(this, adReady ? 1.5f : 1.0f, platform::TimeKind::Game, [this, adReady] {
        if (progress != nullptr) progress->active = false;
        // Asked again because availability can change during the pause.
        if (adReady && app.ads().IsInterstitialAvailable()) app.ads().ShowInterstitial();
        app.popups().Show(PopupIds::RESULT);
    });
}

}  // namespace chess
