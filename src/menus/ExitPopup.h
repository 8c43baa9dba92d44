/*
 * Declares the quit confirmation popup, whose button pointers stay null until Build has run and
 * refer to widgets placed on the card.
 */
#pragma once

#include "platform/App.h"
#include "platform/Popups.h"

namespace chess {

// "exit_popup": asks before the game quits.
class ExitPopup : public platform::Popup {
public:
    void Build(platform::App& app) override;
    void OnShowing(platform::App& app, const platform::PopupData& data) override;

    platform::Button* btnExit = nullptr;
    platform::Button* btnNotNow = nullptr;
    platform::Button* btnClose = nullptr;
};

}  // namespace chess
