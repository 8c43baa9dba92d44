#pragma once

#include <cstdint>
#include <span>

#include "platform/App.h"
#include "platform/Popups.h"
#include "platform/settings/SettingsStore.h"

namespace chess {

// "more_gems_popup": shown when the player cannot pay for an action. It says what the action
// costs and what the player has, and offers a rewarded video for gems. Shown with one value, the
// price.
class MoreGemsPopup : public platform::Popup {
public:
    static constexpr const char* ID = "more_gems_popup";
    static constexpr const char* TITLE = "Not enough gems";

    // Registers the popup for the whole run (idempotent).
    static void Register(platform::App& app);

    void Build(platform::App& app) override;
    void OnShowing(platform::App& app, const platform::PopupData& data) override;

    platform::Text* message = nullptr;
    platform::Button* btnWatchVideo = nullptr;
    platform::Button* btnClose = nullptr;
};

// Spends `price` gems when the balance allows it, storing `alsoStore` (what they buy) in the same
// write (true); otherwise shows "more_gems_popup" and spends nothing (false). A failed write
// spends nothing either and says so.
bool SpendGemsOrAsk(platform::App& app, std::int32_t price,
                    std::span<const SettingsStore::Change> alsoStore = {});

}  // namespace chess
