#pragma once

#include "platform/App.h"

namespace chess {

// Shows the result popup after a short pause with a progress indicator, with an interstitial
// advertisement first when one is ready.
class CheckAdsAndShowPopup {
public:
    CheckAdsAndShowPopup(platform::App& app, platform::Node* progress)
        : app(app), progress(progress) {}
    ~CheckAdsAndShowPopup();

    void ShowProgress();

    platform::App& app;
    platform::Node* progress;
};

}  // namespace chess
