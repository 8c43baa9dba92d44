/*
 * Builds the leave-game card and routes its two action buttons to callbacks that the owner fills
 * in. The game's state is read twice, on showing to enable or disable saving and again on the
 * click, because it can change in between.
 */
#include "table/SaveExitPopup.h"

#include "rewards/AdsManager.h"

namespace chess {

using namespace platform;

void SaveExitPopup::Build(App&) {
    const float height = 640.0f;
    Quad* card = MakeCard(height, "Leave the game");
    auto* body =
        card->Add<Text>("message", "Save the game to resume it later?", 34.0f, palette::TEXT);
    body->position = {0.0f, -110.0f};
    btnSaveAndExit =
        AddButton("btnSaveAndExit", "Save and exit", {0.0f, 40.0f}, true, {560.0f, 110.0f});
    btnExit = AddButton("btnExit", "Exit without saving", {0.0f, 170.0f}, false, {560.0f, 100.0f});
    btnClose = AddCloseButton();
    btnSaveAndExit->onClick = [this] {
        // The game may have ended while the popup was open.
        if (gameState && gameState() != Position::GameState::OnGoing) {
            btnSaveAndExit->SetInteractable(false);
            return;
        }
        if (onSaveAndExit) onSaveAndExit();
    };
    btnExit->onClick = [this] {
        if (onExit) onExit();
    };
}

void SaveExitPopup::OnShowing(App& app, const PopupData&) {
    // Without a gameState callback the game counts as ongoing, so saving stays enabled.
    const bool ongoing = !gameState || gameState() == Position::GameState::OnGoing;
    btnSaveAndExit->SetInteractable(ongoing);
    AdsManager::Of(app).ShowInterstitialAdsOnPopup();
}

}  // namespace chess
