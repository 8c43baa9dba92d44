#pragma once

#include <cstdint>

#include "platform/App.h"
#include "platform/Popups.h"

namespace chess {

// "unlock_theme_popup": offers a locked theme for its price. Shown with two values, the theme's
// index and its name (the title). It closes after a purchase; when the balance is short
// "more_gems_popup" opens over it.
class UnlockThemePopup : public platform::Popup {
public:
    static constexpr const char* ID = "unlock_theme_popup";
    // Registers the popup for the whole run (idempotent).
    static void Register(platform::App& app);

    void Build(platform::App& app) override;
    void OnShowing(platform::App& app, const platform::PopupData& data) override;

    std::int32_t themeIndex = 0;
    platform::Text* title = nullptr;
    platform::Button* btnUnlock = nullptr;
    platform::Button* btnNotNow = nullptr;
};

}  // namespace chess
