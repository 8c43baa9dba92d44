/*
 * Handles a payment the player may be unable to afford. SpendGemsOrAsk compares the balance first
 * and shows the popup only when it is short, passing the price as the first value; OnShowing reads
 * it back to build the message. The video button hides the popup before it asks for the rewarded
 * video.
 */
#include "rewards/MoreGemsPopup.h"

#include <string>

#include "rewards/AdsManager.h"
#include "rewards/GemsManager.h"

namespace chess {

using namespace platform;

void MoreGemsPopup::Register(App& app) {
    if (app.popups().IsRegistered(ID)) return;
    app.popups().Register(
        ID, [] { return std::make_unique<MoreGemsPopup>(); }, true);
}

void MoreGemsPopup::Build(App&) {
    MakeCard(600.0f, TITLE);
    message = Card()->Add<Text>("message", "", 34.0f, palette::TEXT);
    message->size = {780.0f, 160.0f};
    message->wrap = true;
    message->position = {0.0f, -60.0f};
    btnWatchVideo =
        AddButton("btnWatchVideo", "Watch a video: +30", {0.0f, 110.0f}, true, {560.0f, 100.0f});
    btnClose = AddButton("btnClose", "Close", {0.0f, 225.0f}, false, {560.0f, 90.0f});
    btnWatchVideo->onClick = [this] {
        Hide();
        AdsManager::Of(*app_).ShowRewardVideoAds();
    };
    btnClose->onClick = [this] { Hide(); };
}

void MoreGemsPopup::OnShowing(App& app, const PopupData& data) {
    // A price of 200 and a balance of 1 read "This costs 200 gems. You have 1 gem."; a price of 0
    // drops the first sentence.
    const int64_t price = PopupInt(data, 0);
    const int32_t gems = GemsManager::Instance().Gems;
    std::string text =
        price > 0 ? "This costs " + std::to_string(price) + " gems. " : std::string();
    text += "You have " + std::to_string(gems) + (gems == 1 ? " gem." : " gems.");
    message->text = text;
    // Asked again at each showing, because a video may have become available or run out since the
    // last one.
    btnWatchVideo->SetInteractable(AdsManager::Of(app).IsRewardVideoAdsAvailable());
}

bool SpendGemsOrAsk(App& app, std::int32_t price,
                    std::span<const SettingsStore::Change> alsoStore) {
    GemsManager& gems = GemsManager::Instance();
    if (gems.Gems >= price) {
        // The balance covers the price here, so for a price of zero or more a false means the
        // write failed.
        if (gems.Spend(price, alsoStore)) return true;
        app.popups().ShowToast("Could not save the purchase. No gems were spent.");
        return false;
    }
    MoreGemsPopup::Register(app);
    // The caller gets false at once and does not wait for the popup; after a video the purchase
    // has to be tried again.
    app.popups().Show(MoreGemsPopup::ID, {PopupValue(int64_t{price})});
    return false;
}

}  // namespace chess
