#pragma once

#include <string>

#include "platform/Popups.h"
#include "table/SceneNames.h"

namespace chess {

// The exit popup of the puzzle screen: leave or stay. Its buttons are wired up by the screen;
// showing it asks for an interstitial the way every exit popup does.
class PuzzlesExitPopup : public platform::Popup {
public:
    static constexpr const char* ID = PopupIds::PUZZLES_EXIT;

    void Build(platform::App& app) override;
    void OnShowing(platform::App& app, const platform::PopupData& data) override;

    // What leaving loses.
    std::string body = "Your progress in this puzzle is lost.";
    platform::Button* btnExit = nullptr;
    platform::Button* btnStay = nullptr;
};

}  // namespace chess
