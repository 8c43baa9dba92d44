#pragma once

#include <memory>

#include "platform/App.h"
#include "table/GameReviewUI.h"

namespace chess {

// "GameReviewScene": a finished game stepped through on the watched game table. The menus put
// their slide-in menu on top of it.
class GameReviewScene : public platform::Scene {
public:
    void Start(platform::App& app) override;
    void Update(platform::App&, float, float) override;

    GameReviewUI& UI() { return *ui_; }

private:
    std::unique_ptr<GameReviewUI> ui_;
};

// Registers the screen on its own (the table's tests; the app registers it with the menus).
void RegisterGameReviewScene(platform::App& app);

}  // namespace chess
