#pragma once

#include "platform/Popups.h"
#include "table/SceneNames.h"

namespace chess {

class GameResultInfoDisplayManager;
class GameUI;

// "result_popup": the winner line, the reason line, the gem reward row, and the three ways on:
// play again, new game, review.
class ResultPopup : public platform::Popup {
public:
    static constexpr const char* ID = PopupIds::RESULT;

    ResultPopup(GameUI& gameUI, GameResultInfoDisplayManager& result)
        : gameUI_(gameUI), result_(result) {}

    void Build(platform::App& app) override;
    void OnShowing(platform::App& app, const platform::PopupData& data) override;

    platform::Button* btnClose = nullptr;
    platform::Button* btnPlayAgain = nullptr;
    platform::Button* btnNewGame = nullptr;
    platform::Button* btnReviewGame = nullptr;
    platform::Text* mainText = nullptr;
    platform::Text* subText = nullptr;
    platform::Node* rewardRow = nullptr;
    platform::Text* rewardText = nullptr;

private:
    GameUI& gameUI_;
    GameResultInfoDisplayManager& result_;
    bool acted_ = false;
};

}  // namespace chess
