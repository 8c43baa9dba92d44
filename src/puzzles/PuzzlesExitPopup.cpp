/*
 * Builds the card that asks whether to leave the puzzles, and passes each showing on to the ads
 * manager, whose running counter decides whether this one may bring an interstitial.
 */
#include "puzzles/PuzzlesExitPopup.h"

#include "platform/App.h"
#include "rewards/AdsManager.h"

namespace chess {

void PuzzlesExitPopup::Build(platform::App&) {
    platform::Quad* card = MakeCard(420.0f, "Leave the puzzles?");
    auto* text = card->Add<platform::Text>("puzzles_exit_popup Body", body, 34.0f);
    text->position = {0.0f, -40.0f};
    btnStay = AddButton("btnStay", "Stay", {-200.0f, 110.0f}, false);
    btnExit = AddButton("btnExit", "Leave", {200.0f, 110.0f}, true);
    btnStay->onClick = [this] { Hide(true); };
}

void PuzzlesExitPopup::OnShowing(platform::App& app, const platform::PopupData&) {
    AdsManager::Of(app).ShowInterstitialAdsOnPopup();
}

}  // namespace chess
