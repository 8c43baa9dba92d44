/*
 * Builds the purchase dialog and links its buttons to the catalogue. Build lays out the controls
 * with an empty title; OnShowing then supplies the title and the theme index from the values the
 * popup is shown with. The price check and the payment are left to ThemeManager::UnlockTheme.
 */
#include "rewards/UnlockThemePopup.h"

#include <string>

#include "rewards/RewardArt.h"
#include "rewards/ThemeCatalogue.h"
#include "rewards/ThemeManager.h"

namespace chess {

using namespace platform;

void UnlockThemePopup::Register(App& app) {
    if (app.popups().IsRegistered(ID)) return;
    app.popups().Register(
        ID, [] { return std::make_unique<UnlockThemePopup>(); }, true);
}

void UnlockThemePopup::Build(App&) {
    Quad* card = MakeCard(640.0f);
    title = card->Add<Text>("title", "", 56.0f, palette::TEXT);
    title->style = FontStyle::Bold;
    title->position = {0.0f, -240.0f};
    auto* message =
        card->Add<Text>("message", "Unlock this board for good?", 34.0f, palette::TEXT_SECONDARY);
    message->position = {0.0f, -160.0f};
    auto* price = card->Add<Text>("price", std::to_string(THEME_PRICE), 48.0f, GEMS_COLOR);
    price->style = FontStyle::Bold;
    price->position = {30.0f, -40.0f};
    auto* gem = card->Add<Sprite>("priceGem", GemSprite(), Vec2{64.0f, 64.0f});
    gem->position = {-60.0f, -40.0f};
    btnUnlock = AddButton("btnUnlock", "Unlock", {0.0f, 110.0f}, true, {560.0f, 110.0f});
    btnNotNow = AddButton("btnNotNow", "Not now", {0.0f, 235.0f}, false, {560.0f, 100.0f});
    // Reads themeIndex at the tap, not when the button is built, so it buys the theme of the
    // latest showing. A failed purchase leaves the popup open.
    btnUnlock->onClick = [this] {
        // Closing after the purchase keeps a second tap from paying again.
        if (ThemeManager::Instance().UnlockTheme(themeIndex)) Hide();
    };
    btnNotNow->onClick = [this] { Hide(); };
    AddCloseButton();
}

// The positions must match the list ThemeManager::ActionWhenSelectTheme passes.
void UnlockThemePopup::OnShowing(App&, const PopupData& data) {
    themeIndex = static_cast<std::int32_t>(PopupInt(data, 0));
    title->text = PopupString(data, 1);
}

}  // namespace chess
