#pragma once

#include <functional>

#include "platform/App.h"
#include "platform/Popups.h"
#include "rules/Position.h"
#include "table/SceneNames.h"

namespace chess {

// "save_exit_popup": leaving the game screen, with or without saving. Saving is offered only
// while the game on the board is still going. The game screen sets the actions and tells the
// state of its game.
class SaveExitPopup : public platform::Popup {
public:
    static constexpr const char* ID = PopupIds::SAVE_EXIT;

    void Build(platform::App& app) override;
    void OnShowing(platform::App& app, const platform::PopupData& data) override;

    std::function<Position::GameState()> gameState;
    std::function<void()> onSaveAndExit;
    std::function<void()> onExit;

    platform::Button* btnSaveAndExit = nullptr;
    platform::Button* btnExit = nullptr;
    platform::Button* btnClose = nullptr;
};

}  // namespace chess
