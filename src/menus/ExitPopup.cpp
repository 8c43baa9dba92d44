/*
 * Asks for confirmation before the game quits. Build creates the card and buttons, then OnShowing
 * binds the two answers and requests an interstitial ad for the popup.
 */
#include "menus/ExitPopup.h"

#include "rewards/AdsManager.h"

namespace chess {

using namespace platform;

void ExitPopup::Build(App&) {
    const float height = 560.0f;
    Quad* card = MakeCard(height, "Quit");
    auto* body = card->Add<Text>("message", "Do you want to quit the game?", 34.0f, palette::TEXT);
    body->position = {0.0f, -80.0f};
    btnExit = AddButton("btnExit", "Quit", {-200.0f, 130.0f}, true, {360.0f, 110.0f});
    btnExit->normalColor = palette::WARNING;
    // A fifth of the way to black: a channel at 1.0 drops to 0.8.
    btnExit->pressedColor = Lerp(palette::WARNING, Color(0, 0, 0, 1), 0.2f);
    btnNotNow = AddButton("btnNotNow", "Not now", {200.0f, 130.0f}, false, {360.0f, 110.0f});
    btnClose = AddCloseButton();
}

void ExitPopup::OnShowing(App& app, const PopupData&) {
    btnNotNow->onClick = [this] { Hide(); };
    btnExit->onClick = [&app] { app.Quit(); };
    AdsManager::Of(app).ShowInterstitialAdsOnPopup();
}

}  // namespace chess
